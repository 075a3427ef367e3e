/*
 * Binds the privacy-policy address to its asset name; GameManager passes the text to OpenUrl as
 * authored.
 */
#include "config/SettingsConfig.h"

#include "platform/reflect/TypeRegistry.h"

namespace OrvekGames {

void SettingsConfig::DescribeFields(Engine::TypeBuilder<SettingsConfig>& t) {
    t.Field("privacyPolicyURL", &SettingsConfig::privacyPolicyURL);
}

JELLY_CONFIG(SettingsConfig, "SettingsConfig");

}  // namespace OrvekGames
