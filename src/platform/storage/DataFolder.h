#pragma once

#include <functional>
#include <string>

namespace Engine {

/// The save file's name inside the data folder.
inline constexpr const char* kSaveFileName = "prefs.sqlite";

/// Looks up an environment variable; null when it is unset.
using EnvironmentLookup = std::function<const char*(const char* name)>;

/// The folder the game saves into, first match wins: `fromFlag` (the app's --data-dir), the environment
/// variable JELLYARMS_DATA_DIR, $XDG_DATA_HOME/jellyarms (absolute paths only, as the XDG rules say),
/// $HOME/.local/share/jellyarms, and last the platform's own per-user folder (phones and browsers have no
/// HOME). Empty values count as unset. The folder is not created here.
std::string ResolveDataFolder(const std::string& fromFlag);

/// The same rule over a given environment (tests pass a table).
std::string ResolveDataFolder(const std::string& fromFlag, const EnvironmentLookup& getEnv);

/// `folder` joined with kSaveFileName.
std::string SaveFilePath(const std::string& folder);

}  // namespace Engine
