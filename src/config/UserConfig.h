#pragma once

#include <string>
#include <vector>

#include "platform/reflect/Reflect.h"

namespace OrvekGames {

/// The country flags, authored in Configs/UserConfig. Each flag is a picture's resource path whose last
/// segment is the country name it shows ("Flags/United States").
class UserConfig {
public:
    std::string defFlag;
    std::vector<std::string> flags;

    /// The first flag, in list order, whose name equals `countryName` exactly (case counts); the default
    /// flag when none does.
    const std::string& GetFlag(const std::string& countryName) const;
    /// True when some flag carries exactly this name.
    bool HasFlag(const std::string& countryName) const;

    /// The name a flag path shows: its last segment.
    static std::string FlagName(const std::string& flagPath);

    static void DescribeFields(Engine::TypeBuilder<UserConfig>& t);
};

}  // namespace OrvekGames
