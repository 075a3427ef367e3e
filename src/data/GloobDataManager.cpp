/*
 * Keeps the game's records as JSON texts in the preference store. A getter starts from a fresh
 * default record and lays the stored text over it through ReadRecord, and the savers go through
 * WriteRecord. Some records need more than parsing: the profile is brought into range, the
 * settings are repaired field by field, and a best run must pass its own check. Writes reach the
 * store at once, but only SaveLevel flushes it.
 */
#include "data/GloobDataManager.h"

#include <algorithm>
#include <vector>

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
    // A missing key fails silently while damaged text logs a warning, yet both return false. A
    // caller that must tell them apart asks HasKey itself, as GetPlayerData does.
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
    // Set before the read, so the start coins stand when there is no save or the saved text is
    // damaged.
    playerData->coins = GetGameConfig().GetPlayerProfileConfig().GetStartCoins();
    if (ReadRecord(PrefKeys::kPlayerData, *playerData)) {
        KeepInRange(*playerData);
    } else if (Prefs().HasKey(PrefKeys::kPlayerData)) {
        // The read failed although the key exists, so the text is damaged. The flag lets the
        // holder of this profile tell it from a new player's, which has the same start coins.
        playerData->readCleanly = false;
    }
    return playerData;
}

// A damaged save's numbers are read into the ranges the game works in; each repair is said, the
// record's other values are kept, and the next save writes the repaired values.
void GloobDataManager::KeepInRange(PlayerData& profile) const {
    const std::string key = std::string("Saved record \"") + PrefKeys::kPlayerData + "\": ";
    if (profile.coins < 0) {
        Engine::Log::Warning(key + "coins " + std::to_string(profile.coins) + " below 0; read as 0");
        profile.coins = 0;
    }
    // An empty shop list gives nothing to check against, so then every skin number from 0 up is
    // accepted.
    const size_t skins = GetGameConfig().GetStoreConfig().GetShopSkins().size();
    std::vector<int32_t> owned;
    for (const int32_t skin : profile.openSkins) {
        const bool known = skin >= 0 && (skins == 0 || static_cast<size_t>(skin) < skins);
        // Searches the skins kept so far, so the first of several copies stays and the order is
        // preserved. With 5 shop skins, a saved 2, 2, 9, -1 comes out as just 2, with three
        // warnings.
        const bool again = std::find(owned.begin(), owned.end(), skin) != owned.end();
        if (known && !again) {
            owned.push_back(skin);
        } else {
            // Only known skins enter the owned list, so an unknown number that repeats is reported
            // as unknown each time, never as a duplicate.
            Engine::Log::Warning(key + "openSkins holds " + (again ? "skin " + std::to_string(skin) + " twice" : "unknown skin " + std::to_string(skin)) + "; dropped");
        }
    }
    if (owned.empty()) owned.push_back(0);  // the first skin is everyone's
    profile.openSkins = std::move(owned);
}

void GloobDataManager::SavePlayerData(const PlayerData& playerData) { WriteRecord(PrefKeys::kPlayerData, playerData); }

std::shared_ptr<LevelData> GloobDataManager::GetLevelData(const GameConfig& gameConfig) {
    auto levelData = std::make_shared<LevelData>();
    // Zero means no room is forced. A forced room comes with the default star count, since saved
    // progress is not read.
    if (gameConfig.GetForceLevelNumber() != 0) {
        levelData->number = gameConfig.GetForceLevelNumber();
        return levelData;
    }
    // The result can be ignored: on failure the record keeps its defaults, which start at room 1.
    ReadRecord(PrefKeys::kLevel, *levelData);
    return levelData;
}

void GloobDataManager::SaveLevel(const LevelData& levelData) {
    WriteRecord(PrefKeys::kLevel, levelData);
    // Progress is the one record that must survive the app being killed right after a win.
    Prefs().Flush();
}

std::string GloobDataManager::DrawDefaultNikname() {
    // The end is excluded, so the highest name is Player19998. Nothing checks for a name already
    // drawn, so two players can share one.
    return "Player" + std::to_string(GetRuntime().GetRandom().Range(kNiknameNumberMin, kNiknameNumberEnd));
}

std::shared_ptr<Settings::SettingsData> GloobDataManager::GetSettingsData() {
    auto settingsData = std::make_shared<Settings::SettingsData>();
    if (!Prefs().HasKey(PrefKeys::kSettings)) {
        settingsData->nikname = DrawDefaultNikname();  // not written: drawn anew until the settings are saved
        return settingsData;
    }
    std::vector<std::string> unread;
    // Unlike ReadRecord, this keeps each field that can be read and lists the others, so one bad
    // field does not reset all the player's settings.
    Engine::RecordJson::ReadWhatReads(Prefs().GetString(PrefKeys::kSettings), *settingsData, unread);
    // An empty nikname counts as damage even when every field was read, because the game would
    // have no name to show.
    if (unread.empty() && !settingsData->nikname.empty()) return settingsData;
    // Repaired once and written back, so a drawn name stays the player's from now on.
    if (settingsData->nikname.empty()) settingsData->nikname = DrawDefaultNikname();
    std::string fields;
    for (const std::string& field : unread) fields += (fields.empty() ? "" : ", ") + field;
    // With no unread fields, the empty nikname is the only way to get here. When both are wrong,
    // only the unread fields are named.
    Engine::Log::Warning(std::string("Saved record \"") + PrefKeys::kSettings + "\" is damaged or incomplete (" +
                         (fields.empty() ? std::string("empty nikname") : "unread: " + fields) +
                         "); kept what was readable, filled in the rest and saved it");
    SaveSettingsData(*settingsData);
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

std::shared_ptr<GhostData> GloobDataManager::GetGhostData() {
    auto ghostData = std::make_shared<GhostData>();
    ReadRecord(PrefKeys::kGhost, *ghostData);
    return ghostData;
}

void GloobDataManager::SaveGhostData(const GhostData& ghostData) { WriteRecord(PrefKeys::kGhost, ghostData); }

std::shared_ptr<BestRunData> GloobDataManager::GetBestRun(int32_t number) {
    // The number is written without padding, so room 7 ends in "7", not "07". Saving and deleting
    // must build the key the same way.
    const std::string key = PrefKeys::kBestRunPrefix + std::to_string(number);
    auto bestRun = std::make_shared<BestRunData>();
    // Null instead of a default record, so callers must test the result before using it.
    if (!ReadRecord(key, *bestRun)) return nullptr;
    // Text can be valid JSON and still describe a run that cannot be replayed, for example with
    // its touches out of order. It is refused here, and the stored text stays as it is.
    if (const std::string problem = bestRun->Problem(); !problem.empty()) {
        Engine::Log::Warning("Saved record \"" + key + "\" is damaged (" + problem + "); no ghost for it");
        return nullptr;
    }
    return bestRun;
}

void GloobDataManager::SaveBestRun(int32_t number, const BestRunData& bestRun) {
    WriteRecord(PrefKeys::kBestRunPrefix + std::to_string(number), bestRun);
}

void GloobDataManager::DeleteBestRun(int32_t number) { Prefs().DeleteKey(PrefKeys::kBestRunPrefix + std::to_string(number)); }

void GloobDataManager::StartTimer(const std::string& key) {
    // Starting a timer that already runs replaces its stored time.
    WriteRecord(PrefKeys::kTimerPrefix + key, TimeSpanDataDay::From(GetRuntime().GetDevice().UtcNow()));
}

Engine::UtcDateTime GloobDataManager::GetTimer(const std::string& key, const Engine::UtcDateTime& defoultValue) {
    TimeSpanDataDay stored;
    // Damaged text also gives the caller's default, after ReadRecord has logged it.
    if (!ReadRecord(PrefKeys::kTimerPrefix + key, stored)) return defoultValue;
    return stored.ToDateTime();
}

JELLY_COMPONENT(GloobDataManager, "GloobDataManager");

}  // namespace OrvekGames::Data
