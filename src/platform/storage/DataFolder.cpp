/*
 * Chooses the folder for the game's data: the first usable source wins, from the command-line flag
 * through environment variables to SDL's per-user folder.
 */
#include "platform/storage/DataFolder.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>

namespace Engine {

namespace {

constexpr const char* kAppFolderName = "jellyarms";

// A variable that is set but empty counts as not set.
bool IsSet(const char* value) {
    return value != nullptr && *value != '\0';
}

std::string PlatformUserFolder() {
    // SDL knows the per-user data folder of platforms without HOME (Android internal storage, ...).
    char* path = SDL_GetPrefPath("", kAppFolderName);
    // Falls back to a relative folder, under the working directory.
    if (path == nullptr) return kAppFolderName;
    // Copied before SDL frees its buffer. The loop below strips trailing separators but leaves a
    // lone "/" intact.
    std::string folder = path;
    SDL_free(path);
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
    return folder;
}

}  // namespace

std::string ResolveDataFolder(const std::string& fromFlag) {
    return ResolveDataFolder(fromFlag, [](const char* name) -> const char* { return std::getenv(name); });
}

std::string ResolveDataFolder(const std::string& fromFlag, const EnvironmentLookup& getEnv) {
    if (!fromFlag.empty()) return fromFlag;
    if (const char* dir = getEnv("JELLYARMS_DATA_DIR"); IsSet(dir)) return dir;
    // A relative XDG_DATA_HOME is skipped, as the XDG rules ask, and HOME is tried next.
    if (const char* xdg = getEnv("XDG_DATA_HOME"); IsSet(xdg) && std::filesystem::path(xdg).is_absolute()) {
        return (std::filesystem::path(xdg) / kAppFolderName).string();
    }
    if (const char* home = getEnv("HOME"); IsSet(home)) {
        return (std::filesystem::path(home) / ".local" / "share" / kAppFolderName).string();
    }
    return PlatformUserFolder();
}

std::string SaveFilePath(const std::string& folder) {
    return (std::filesystem::path(folder) / kSaveFileName).string();
}

}  // namespace Engine
