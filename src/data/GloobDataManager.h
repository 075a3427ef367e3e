#pragma once

#include <memory>
#include <string>

#include "data/IDataManager.h"

namespace Engine {
class PrefStore;
}

namespace OrvekGames::Data {

/// The data manager over the preference store: each record is one JSON text under its fixed key.
/// A saved record that is not valid JSON is reported as a warning naming its key and read as the
/// default; the damaged text stays where it is until the record is next saved.
class GloobDataManager final : public IDataManager {
public:
    std::shared_ptr<PlayerData> GetPlayerData() override;
    void SavePlayerData(const PlayerData& playerData) override;
    std::shared_ptr<LevelData> GetLevelData(const GameConfig& gameConfig) override;
    void SaveLevel(const LevelData& levelData) override;
    std::shared_ptr<Settings::SettingsData> GetSettingsData() override;
    void SaveSettingsData(const Settings::SettingsData& settingsData) override;
    std::shared_ptr<StoreData> GetStoreData(const Store::StoreConfig& storeConfig) override;
    void SaveStoreData(const StoreData& storeData) override;
    std::shared_ptr<TutorialStateData> GetTutorialState() override;
    void SaveTutorialState(const TutorialStateData& tutorialState) override;
    std::shared_ptr<HelpData> GetHelpData() override;
    void SaveHelpData(const HelpData& helpData) override;
    std::shared_ptr<GhostData> GetGhostData() override;
    void SaveGhostData(const GhostData& ghostData) override;
    std::shared_ptr<BestRunData> GetBestRun(int32_t number) override;
    void SaveBestRun(int32_t number, const BestRunData& bestRun) override;
    void DeleteBestRun(int32_t number) override;
    void StartTimer(const std::string& key) override;
    Engine::UtcDateTime GetTimer(const std::string& key, const Engine::UtcDateTime& defoultValue) override;

    /// "Player" followed by a whole number drawn from [10000, 19999).
    std::string DrawDefaultNikname();

private:
    Engine::PrefStore& Prefs() const;
    /// Coins of at least 0; owned skins known to the store, each once.
    void KeepInRange(PlayerData& profile) const;
    /// Fills `record` from the text under `key` when there is one; false when the key is missing or
    /// its text is damaged (then `record` keeps its defaults).
    template <class Record>
    bool ReadRecord(const std::string& key, Record& record) const;
    template <class Record>
    void WriteRecord(const std::string& key, const Record& record);
};

}  // namespace OrvekGames::Data
