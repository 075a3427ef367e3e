#include "data/GloobDataManager.h"

#include "data/PrefKeys.h"
#include "data/TimeSpanDataDay.h"
#include "platform/core/Runtime.h"
#include "platform/device/Device.h"
#include "platform/device/Log.h"
#include "platform/device/Random.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/storage/PrefStore.h"
#include "platform/storage/RecordJson.h"

namespace OrvekGames::Data {

namespace {
constexpr int kNiknameNumberMin = 10000;
constexpr int kNiknameNumberEnd = 19999;  // excluded
}  // namespace

Engine::PrefStore& GloobDataManager::Prefs() const { return GetRuntime().Prefs(); }

template <class Record>
bool GloobDataManager::ReadRecord(const std::string& key, Record& record) const {
    if (!Prefs().HasKey(key)) return false;
    std::string error;
    if (Engine::RecordJson::Read(Prefs().GetString(key), record, &error)) return true;
    Engine::Log::Warning("Saved record \"" + key + "\" is damaged (" + error + "); using its defaults");
    return false;
}

template <class Record>
void GloobDataManager::WriteRecord(const std::string& key, const Record& record) {
    Prefs().SetString(key, Engine::RecordJson::Write(record));
}

std::shared_ptr<PlayerData> GloobDataManager::GetPlayerData() {
    auto playerData = std::make_shared<PlayerData>();
    playerData->coins = GetGameConfig().GetPlayerProfileConfig().GetStartCoins();
    ReadRecord(PrefKeys::kPlayerData, *playerData);
    return playerData;
}

void GloobDataManager::SavePlayerData(const PlayerData& playerData) { WriteRecord(PrefKeys::kPlayerData, playerData); }

std::shared_ptr<LevelData> GloobDataManager::GetLevelData(const GameConfig& gameConfig) {
    auto levelData = std::make_shared<LevelData>();
    if (gameConfig.GetForceLevelNumber() != 0) {
        levelData->number = gameConfig.GetForceLevelNumber();
        return levelData;
    }
    ReadRecord(PrefKeys::kLevel, *levelData);
    return levelData;
}

void GloobDataManager::SaveLevel(const LevelData& levelData) {
    WriteRecord(PrefKeys::kLevel, levelData);
    // Progress is the one record that must survive the app being killed right after a win.
    Prefs().Flush();
}

std::string GloobDataManager::DrawDefaultNikname() {
    return "Player" + std::to_string(GetRuntime().GetRandom().Range(kNiknameNumberMin, kNiknameNumberEnd));
}

std::shared_ptr<Settings::SettingsData> GloobDataManager::GetSettingsData() {
    auto settingsData = std::make_shared<Settings::SettingsData>();
    if (!ReadRecord(PrefKeys::kSettings, *settingsData)) settingsData->nikname = DrawDefaultNikname();
    return settingsData;
}

void GloobDataManager::SaveSettingsData(const Settings::SettingsData& settingsData) {
    WriteRecord(PrefKeys::kSettings, settingsData);
}

std::shared_ptr<StoreData> GloobDataManager::GetStoreData(const Store::StoreConfig& /*storeConfig*/) {
    auto storeData = std::make_shared<StoreData>();
    ReadRecord(PrefKeys::kStoreData, *storeData);
    return storeData;
}

void GloobDataManager::SaveStoreData(const StoreData& storeData) { WriteRecord(PrefKeys::kStoreData, storeData); }

std::shared_ptr<TutorialStateData> GloobDataManager::GetTutorialState() {
    auto tutorialState = std::make_shared<TutorialStateData>();
    ReadRecord(PrefKeys::kTutorialState, *tutorialState);
    return tutorialState;
}

void GloobDataManager::SaveTutorialState(const TutorialStateData& tutorialState) {
    WriteRecord(PrefKeys::kTutorialState, tutorialState);
}

std::shared_ptr<HelpData> GloobDataManager::GetHelpData() {
    auto helpData = std::make_shared<HelpData>();
    ReadRecord(PrefKeys::kHelp, *helpData);
    return helpData;
}

void GloobDataManager::SaveHelpData(const HelpData& helpData) { WriteRecord(PrefKeys::kHelp, helpData); }

void GloobDataManager::StartTimer(const std::string& key) {
    WriteRecord(PrefKeys::kTimerPrefix + key, TimeSpanDataDay::From(GetRuntime().GetDevice().UtcNow()));
}

Engine::UtcDateTime GloobDataManager::GetTimer(const std::string& key, const Engine::UtcDateTime& defoultValue) {
    TimeSpanDataDay stored;
    if (!ReadRecord(PrefKeys::kTimerPrefix + key, stored)) return defoultValue;
    return stored.ToDateTime();
}

JELLY_COMPONENT(GloobDataManager, "GloobDataManager");

}  // namespace OrvekGames::Data
