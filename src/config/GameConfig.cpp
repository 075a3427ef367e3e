/*
 * Gives the game one entry point to its separate configurations. Each section getter goes through
 * OrDefaults, so callers get a usable reference whether or not the asset is set. Star counts are
 * looked up by level with a fallback, and DescribeFields lists the members for reflection.
 */
#include "config/GameConfig.h"

#include "platform/reflect/TypeRegistry.h"

namespace OrvekGames {

namespace {

// Returned for levels that the stars list does not cover.
constexpr int32_t kStarsOfAnUnlistedRoom = 3;

// Picks the asset's content, or a default-built T when the asset is empty. A section used with it
// therefore needs a default constructor.
template <class T>
const T& OrDefaults(const Engine::Asset<T>& asset) {
    // Static, so the returned reference stays valid after the call. There is one instance per
    // type, built on first use and shared by later callers.
    static const T kDefaults{};
    return asset ? *asset : kDefaults;
}

}  // namespace

const PlayerProfileConfig& GameConfig::GetPlayerProfileConfig() const { return OrDefaults(playerProfileConfig); }
const GamePlayConfig& GameConfig::GetGamePlayConfig() const { return OrDefaults(gamePlayConfig); }
const LevelConfig& GameConfig::GetLevelConfig() const { return OrDefaults(levelConfig); }
const Store::StoreConfig& GameConfig::GetStoreConfig() const { return OrDefaults(storeConfig); }
const SettingsConfig& GameConfig::GetSettingsConfig() const { return OrDefaults(settingsConfig); }
const Audio::AudioConfig& GameConfig::GetAudioConfig() const { return OrDefaults(audioConfig); }
const VibrateConfig& GameConfig::GetVibrateConfig() const { return OrDefaults(vibrateConfig); }
const Keys::KeysSettings& GameConfig::GetKeysConfig() const { return OrDefaults(keysConfig); }
const UserConfig& GameConfig::GetUserConfig() const { return OrDefaults(userConfig); }

int32_t GameConfig::GetStars(int32_t level) const {
    // The list is indexed from 0. With stars {2, 5}, level 1 gives 5, while levels 2 and -1 give
    // 3. The sign is tested before the cast, which would turn a negative level into a huge index.
    if (level >= 0 && static_cast<size_t>(level) < stars.size()) return stars[static_cast<size_t>(level)];
    return kStarsOfAnUnlistedRoom;
}

void GameConfig::DescribeFields(Engine::TypeBuilder<GameConfig>& t) {
    // The section assets are listed as they are, possibly empty; the defaults come in only through
    // the getters.
    t.Field("playerProfileConfig", &GameConfig::playerProfileConfig)
        .Field("gamePlayConfig", &GameConfig::gamePlayConfig)
        .Field("levelConfig", &GameConfig::levelConfig)
        .Field("storeConfig", &GameConfig::storeConfig)
        .Field("settingsConfig", &GameConfig::settingsConfig)
        .Field("audioConfig", &GameConfig::audioConfig)
        .Field("vibrateConfig", &GameConfig::vibrateConfig)
        .Field("keysConfig", &GameConfig::keysConfig)
        .Field("userConfig", &GameConfig::userConfig)
        .Field("stars", &GameConfig::stars)
        .Field("maxLevels", &GameConfig::maxLevels)
        .Field("forceLevelNumber", &GameConfig::forceLevelNumber);
}

JELLY_CONFIG(GameConfig, "GameConfig");

}  // namespace OrvekGames
