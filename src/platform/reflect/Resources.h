#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/reflect/Asset.h"

namespace Engine {

/// Loads content by resource path ("Levels/Room_07" -> <assets>/Levels/Room_07.json), once:
/// loaded objects are cached and shared until nothing refers to them (UnloadUnused).
class Resources {
public:
    /// Builds a resource of one C++ type from its path; returns null and fills `error` on failure.
    using Loader = std::function<std::shared_ptr<const void>(Resources&, const std::string& path, std::string& error)>;

    explicit Resources(std::string assetsRoot = "assets");

    const std::string& Root() const { return root_; }
    void SetRoot(std::string root);
    /// The file behind a resource path with the given extension (".json", ".png", ...).
    std::string FilePath(const std::string& resourcePath, const std::string& extension) const;
    bool Exists(const std::string& resourcePath, const std::string& extension) const;

    /// The resource of type T at `path`, or an empty Asset when it is missing or broken (the reason
    /// goes to `error` when given, and is logged otherwise).
    template <class T>
    Asset<T> Load(const std::string& path, std::string* error = nullptr) {
        std::string reason;
        auto object = LoadErased(typeid(T), path, reason);
        if (!object) Report(path, reason, error);
        return Asset<T>(std::static_pointer_cast<const T>(object), path);
    }
    std::shared_ptr<const void> LoadErased(std::type_index type, const std::string& path, std::string& error);

    /// Whether sound clips load their samples or only what their headers say (length, rate,
    /// channels): runs without sound need no more, and read a few kilobytes instead of megabytes.
    void SetSoundSamplesWanted(bool wanted) { soundSamplesWanted_ = wanted; }
    bool SoundSamplesWanted() const { return soundSamplesWanted_; }
    /// Text fields that name a resource (a config's list of flag pictures) are loaded to check them
    /// only while this is on (the asset checker); the game loads them when it shows them.
    void SetLoadsNamedResources(bool on) { loadsNamedResources_ = on; }
    bool LoadsNamedResources() const { return loadsNamedResources_; }
    /// Whether `path` has the form of a resource path (folders/Name, no '..', no leading '/').
    static bool IsResourcePath(const std::string& path);

    /// Drops cached resources that nothing else holds.
    void UnloadUnused();
    /// Every cached resource, held for the caller: a scene reload keeps the old scene's resources
    /// loaded while the next scene takes what it shares with it, then lets go of the rest.
    std::vector<std::shared_ptr<const void>> HoldCached() const;
    /// Drops every cached resource (the asset checker reloads from scratch).
    void ClearCache();

    /// Registers the loader of one resource type (process-wide, from static initialisers).
    static void RegisterLoader(std::type_index type, Loader loader);
    static bool HasLoader(std::type_index type);
    /// Declares that the content files under `folder` ("Materials") are resources of `type`, so
    /// the asset checker knows how to read them.
    static void RegisterContentFolder(const std::string& folder, std::type_index type);
    /// The type declared for the folder a resource path lies in, if any.
    static std::optional<std::type_index> ContentFolderType(const std::string& resourcePath);

private:
    void Report(const std::string& path, const std::string& reason, std::string* error) const;
    /// Where a folder or the file of `path` is spelt with another case than on disk: "" when every
    /// part matches. A case-blind disk (a designer's laptop) would load "props/star" that a phone
    /// cannot find.
    std::string CaseMismatch(const std::string& path) const;
    /// The names in a folder as the disk spells them, listed once (again when `fresh`).
    const std::vector<std::string>& NamesIn(const std::string& folder, bool fresh) const;

    std::string root_;
    bool soundSamplesWanted_ = true;
    bool loadsNamedResources_ = false;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const void>> cache_;
    mutable std::map<std::string, std::vector<std::string>> folderNames_;
};

/// `path` with its control characters written as \u escapes, for messages.
std::string PrintablePath(const std::string& path);
/// The message for a text that is not a resource path.
std::string NotAResourcePath(const std::string& path);

/// Reads a whole file in one read of its size; false when it is not a regular file or cannot be
/// read (a folder, a name with a NUL, a read error), never an exception.
bool ReadTextFile(const std::string& filePath, std::string& out);
/// The same for files that are not text (pictures, fonts).
bool ReadBinaryFile(const std::string& filePath, std::vector<uint8_t>& out);
/// Reads up to `headBytes` from the start of a file and up to `tailBytes` from its end (the tail
/// is empty when the head already holds the whole file); `fileSize` gets the file's size.
bool ReadFileEnds(const std::string& filePath, size_t headBytes, size_t tailBytes, std::string& head,
                  std::string& tail, uint64_t& fileSize);

}  // namespace Engine
