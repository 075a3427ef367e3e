#pragma once

#include <memory>
#include <string>

#include "config/GameConfig.h"
#include "config/StoreConfig.h"
#include "data/BestRunData.h"
#include "data/GhostData.h"
#include "data/HelpData.h"
#include "data/LevelData.h"
#include "data/PlayerData.h"
#include "data/SettingsData.h"
#include "data/StoreData.h"
#include "data/TutorialStateData.h"
#include "platform/device/Clock.h"
#include "platform/reflect/Asset.h"
#include "platform/scene/Component.h"

namespace OrvekGames::Data {

/// Reads and writes the saved records. Every read returns a new record, read anew on each call; a
/// record never written reads as its default, which is not written back.
class IDataManager : public Engine::Component {
public:
    /// The root configuration the defaults come from (its defaults until one is given).
    const GameConfig& GetGameConfig() const;
    void SetGameConfig(Engine::Asset<GameConfig> gameConfig);

    /// The saved profile, or a new one with the configured start coins.
    virtual std::shared_ptr<PlayerData> GetPlayerData() = 0;
    virtual void SavePlayerData(const PlayerData& playerData) = 0;
    /// The forced room when the configuration names one (the store is then not read), else the saved
    /// progress, else room 1.
    virtual std::shared_ptr<LevelData> GetLevelData(const GameConfig& gameConfig) = 0;
    /// Writes the progress and puts the whole store on disk at once.
    virtual void SaveLevel(const LevelData& levelData) = 0;
    /// The saved settings, or new defaults with a freshly drawn nickname.
    virtual std::shared_ptr<Settings::SettingsData> GetSettingsData() = 0;
    virtual void SaveSettingsData(const Settings::SettingsData& settingsData) = 0;
    virtual std::shared_ptr<StoreData> GetStoreData(const Store::StoreConfig& storeConfig) = 0;
    virtual void SaveStoreData(const StoreData& storeData) = 0;
    /// The saved tutorial progress, or group 0 with no completed steps.
    virtual std::shared_ptr<TutorialStateData> GetTutorialState() = 0;
    virtual void SaveTutorialState(const TutorialStateData& tutorialState) = 0;
    /// The saved help switches, or the defaults (aim guide off, no room introduced).
    virtual std::shared_ptr<HelpData> GetHelpData() = 0;
    virtual void SaveHelpData(const HelpData& helpData) = 0;
    /// The saved ghost switch, or the default (best-run ghosts on).
    virtual std::shared_ptr<GhostData> GetGhostData() = 0;
    virtual void SaveGhostData(const GhostData& ghostData) = 0;
    /// The best run saved for room `number`, or null when there is none or it does not read (a
    /// damaged one is logged and left alone: the next better win writes over it).
    virtual std::shared_ptr<BestRunData> GetBestRun(int32_t number) = 0;
    virtual void SaveBestRun(int32_t number, const BestRunData& bestRun) = 0;
    /// Forgets room `number`'s best run.
    virtual void DeleteBestRun(int32_t number) = 0;
    /// Stores the current UTC reading under the timer's name.
    virtual void StartTimer(const std::string& key) = 0;
    /// The reading stored by StartTimer(key), or `defoultValue` unchanged when there is none.
    virtual Engine::UtcDateTime GetTimer(const std::string& key, const Engine::UtcDateTime& defoultValue) = 0;

protected:
    IDataManager() = default;

private:
    Engine::Asset<GameConfig> gameConfig;
};

}  // namespace OrvekGames::Data
