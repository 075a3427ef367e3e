/*
 * Keeps only the addresses of the caller's records, so later changes to them are seen here.
 */
#include "ui/IMainUI.h"

namespace OrvekGames::UI {

void IMainUI::Init(Data::LevelData& level, Data::PlayerData& player, const GameConfig& config,
                   Settings::SettingsData& settings) {
    levelData = &level;
    playerData = &player;
    gameConfig = &config;
    settingsData = &settings;
}

}  // namespace OrvekGames::UI
