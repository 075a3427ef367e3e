/*
 * Finds a flag by comparing the country name with the last segment of each path in turn. HasFlag
 * tells a real match from GetFlag's fallback.
 */
#include "config/UserConfig.h"

#include "platform/reflect/TypeRegistry.h"
#include "platform/ui/Sprite.h"

namespace OrvekGames {

// Returns a reference into this config, valid only while the config lives and `flags` is
// unchanged.
const std::string& UserConfig::GetFlag(const std::string& countryName) const {
    for (const std::string& flag : flags) {
        if (FlagName(flag) == countryName) return flag;
    }
    return defFlag;
}

bool UserConfig::HasFlag(const std::string& countryName) const {
    for (const std::string& flag : flags) {
        if (FlagName(flag) == countryName) return true;
    }
    return false;
}

std::string UserConfig::FlagName(const std::string& flagPath) {
    const size_t slash = flagPath.find_last_of('/');
    // "Flags/United States" has its slash at 5, so the name starts at 6; a path without a slash is
    // the name itself.
    return slash == std::string::npos ? flagPath : flagPath.substr(slash + 1);
}

void UserConfig::DescribeFields(Engine::TypeBuilder<UserConfig>& t) {
    t.Field("defFlag", &UserConfig::defFlag)
        .NamesResource<Engine::Sprite>()
        .Field("flags", &UserConfig::flags)
        .NamesResource<Engine::Sprite>();
}

JELLY_CONFIG(UserConfig, "UserConfig");

}  // namespace OrvekGames
