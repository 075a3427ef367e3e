/*
 * Ties the settings fields to their names in the saved JSON.
 */
#include "data/SettingsData.h"

namespace OrvekGames::Settings {

void SettingsData::DescribeFields(Engine::TypeBuilder<SettingsData>& t) {
    // Changing one of these strings leaves the value in existing saves unread.
    t.Field("vibrationIsOn", &SettingsData::vibrationIsOn)
        .Field("soundIsOn", &SettingsData::soundIsOn)
        .Field("musicIsOn", &SettingsData::musicIsOn)
        .Field("nikname", &SettingsData::nikname)
        .Field("countryName", &SettingsData::countryName);
}

}  // namespace OrvekGames::Settings
