#pragma once

#include <string>

#include "platform/reflect/Reflect.h"

namespace OrvekGames {

/// Settings-panel values, authored in Configs/SettingsConfig.
class SettingsConfig {
public:
    std::string privacyPolicyURL;  // opened in the system browser by the privacy-policy button

    const std::string& GetPrivacyPolicyURL() const { return privacyPolicyURL; }

    static void DescribeFields(Engine::TypeBuilder<SettingsConfig>& t);
};

}  // namespace OrvekGames
