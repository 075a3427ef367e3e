/*
 * Builds a complete GameConfig in memory, so that tests need no asset files. A test changes the
 * fields it cares about in TestConfigValues, and MakeTestConfig spreads them over the nested
 * configs, each wrapped by AssetOf under a made-up path.
 */
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "config/GameConfig.h"

namespace OrvekGames::Testing {

/// A configuration built in code, with values chosen to make sums easy to read in the tests.
struct TestConfigValues {
    int32_t startCoins = 100;
    int32_t coinsForLevelPass = 50;
    int32_t coinsForEnemy = 10;
    int32_t maxLevels = 3;
    int32_t forceLevelNumber = 0;
};

// Takes the value by copy or move and gives the asset shared ownership of a constant object, so
// later changes to the caller's variable do not reach it.
template <class T>
Engine::Asset<T> AssetOf(T value, const std::string& path) {
    return Engine::Asset<T>(std::make_shared<const T>(std::move(value)), path);
}

inline Engine::Asset<GameConfig> MakeTestConfig(const TestConfigValues& values = {}) {
    GameConfig config;
    PlayerProfileConfig profile;
    profile.startCoins = values.startCoins;
    config.playerProfileConfig = AssetOf(profile, "Configs/TestProfile");
    GamePlayConfig rewards;
    rewards.coinsForLevelPass = values.coinsForLevelPass;
    rewards.coinsForEnemy = values.coinsForEnemy;
    config.gamePlayConfig = AssetOf(rewards, "Configs/TestGamePlay");
    Store::StoreConfig store;
    // Two skins with different health; only the second is given a price here, while the first
    // keeps the default.
    store.shopSkinConfigs.resize(2);
    store.shopSkinConfigs[0].productName = "First";
    store.shopSkinConfigs[0].health = 3;
    store.shopSkinConfigs[1].productName = "Second";
    store.shopSkinConfigs[1].health = 5;
    store.shopSkinConfigs[1].price = 300;
    config.storeConfig = AssetOf(store, "Configs/TestStore");
    VibrateConfig vibrate;
    vibrate.lightClicks = 10;
    vibrate.defaultClicks = 20;
    vibrate.strongClicks = 30;
    config.vibrateConfig = AssetOf(vibrate, "Configs/TestVibrate");
    config.maxLevels = values.maxLevels;
    config.forceLevelNumber = values.forceLevelNumber;
    config.stars = {3, 3, 3};
    return AssetOf(std::move(config), "Configs/TestGame");
}

}  // namespace OrvekGames::Testing
