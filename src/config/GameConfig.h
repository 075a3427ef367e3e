#pragma once

#include <cstdint>
#include <vector>

#include "config/AudioConfig.h"
#include "config/GamePlayConfig.h"
#include "config/IGameConfig.h"
#include "config/KeysSettings.h"
#include "config/LevelConfig.h"
#include "config/PlayerProfileConfig.h"
#include "config/SettingsConfig.h"
#include "config/StoreConfig.h"
#include "config/UserConfig.h"
#include "config/VibrateConfig.h"
#include "platform/reflect/Asset.h"
#include "platform/reflect/Reflect.h"

namespace OrvekGames {

/// The root configuration, authored in Configs/GameConfig: the sub-assets of every area and the room
/// count, the forced room for testing rooms one by one, and the stars each room offers. A missing
/// sub-asset reads as that asset's defaults.
class GameConfig : public IGameConfig {
public:
    Engine::Asset<PlayerProfileConfig> playerProfileConfig;
    Engine::Asset<GamePlayConfig> gamePlayConfig;
    Engine::Asset<LevelConfig> levelConfig;
    Engine::Asset<Store::StoreConfig> storeConfig;
    Engine::Asset<SettingsConfig> settingsConfig;
    Engine::Asset<Audio::AudioConfig> audioConfig;
    Engine::Asset<VibrateConfig> vibrateConfig;
    Engine::Asset<Keys::KeysSettings> keysConfig;
    Engine::Asset<UserConfig> userConfig;
    std::vector<int32_t> stars;    // stars each room offers, by room index
    int32_t maxLevels = 1;         // rooms are numbered 1 to this value
    int32_t forceLevelNumber = 0;  // when not 0, every scene load plays this room

    const PlayerProfileConfig& GetPlayerProfileConfig() const;
    const GamePlayConfig& GetGamePlayConfig() const;
    const LevelConfig& GetLevelConfig() const;
    const Store::StoreConfig& GetStoreConfig() const;
    const SettingsConfig& GetSettingsConfig() const;
    const Audio::AudioConfig& GetAudioConfig() const;
    const VibrateConfig& GetVibrateConfig() const;
    const Keys::KeysSettings& GetKeysConfig() const;
    const UserConfig& GetUserConfig() const;
    int32_t GetMaxLevels() const { return maxLevels; }
    int32_t GetForceLevelNumber() const { return forceLevelNumber; }

    /// Star slots of the room with 0-based index `level`: its entry in `stars`, or 3 past the table's end.
    int32_t GetStars(int32_t level) const;

    static void DescribeFields(Engine::TypeBuilder<GameConfig>& t);
};

}  // namespace OrvekGames
