#pragma once

#include <string>

#include "platform/reflect/Reflect.h"

namespace OrvekGames::Settings {

/// The player's settings, saved under "SettingsKey"; shared in place with the settings panel.
class SettingsData {
public:
    bool vibrationIsOn = true;  // vibration on damage allowed
    bool soundIsOn = true;
    bool musicIsOn = true;
    std::string nikname;  // a fresh "Player" + number is drawn while none was saved
    std::string countryName = "United States";

    static void DescribeFields(Engine::TypeBuilder<SettingsData>& t);
};

}  // namespace OrvekGames::Settings
