/*
 * Tests how the player's records go through GloobDataManager into the preference store as JSON
 * text and come back, with most tests sharing a fixture that runs a real Runtime. They cover
 * defaults for an empty store, the exact stored text, damaged or out-of-range records, timers, and
 * the managers that keep a record after reading it. Warnings are caught by a log capture, since a
 * repaired record can look just like a default one and the log tells them apart. The last test
 * forks a child process, has it save, kills it and then reads the file from disk to see which
 * records survived.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include "TestConfig.h"
#include "data/GloobDataManager.h"
#include "data/GloobPlayerProfileManager.h"
#include "data/SimpleSettingsManager.h"
#include "platform/core/Runtime.h"
#include "platform/device/Device.h"
#include "platform/device/LogCapture.h"
#include "platform/scene/Scene.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/PrefStore.h"
#include "platform/storage/RecordJson.h"

namespace OrvekGames::Data {
namespace {

namespace fs = std::filesystem;

class DataManagerTest : public ::testing::Test {
protected:
    // Runs after the members are built, so config is already loaded when it is handed over. A test
    // that needs other settings calls SetGameConfig again with its own configuration.
    DataManagerTest() {
        dataManager = &runtime.GetScene().CreateNode("Data").AddComponent<GloobDataManager>();
        dataManager->SetGameConfig(config);
    }

    Engine::PrefStore& Prefs() { return runtime.Prefs(); }

    // Declared before the runtime, so it is built first and destroyed last, and messages from the
    // runtime's own start and end are captured too.
    Engine::LogCapture log;
    Engine::Runtime runtime;
    Engine::Asset<GameConfig> config = Testing::MakeTestConfig();
    GloobDataManager* dataManager = nullptr;
};

TEST_F(DataManagerTest, AnEmptyStoreGivesEveryDefaultAndWritesNothing) {
    auto profile = dataManager->GetPlayerData();
    EXPECT_EQ(profile->coins, 100) << "the configured start coins";
    EXPECT_EQ(profile->healt, 0.0f);
    EXPECT_TRUE(profile->stars.empty());
    EXPECT_EQ(profile->mines, 0);
    EXPECT_EQ(profile->keys, 0);
    EXPECT_EQ(profile->skinNumber, 0);
    EXPECT_EQ(profile->soundIndex, 0);
    EXPECT_EQ(profile->lastUnlockedSkin, 0);
    EXPECT_EQ(profile->openSkins, std::vector<int32_t>{0});

    // The level read takes a configuration because a forced room number in it overrides the store.
    auto progress = dataManager->GetLevelData(*config);
    EXPECT_EQ(progress->number, 1);
    EXPECT_EQ(progress->maxStars, 0);

    auto settings = dataManager->GetSettingsData();
    EXPECT_TRUE(settings->vibrationIsOn);
    EXPECT_TRUE(settings->soundIsOn);
    EXPECT_TRUE(settings->musicIsOn);
    EXPECT_EQ(settings->countryName, "United States");
    EXPECT_TRUE(std::regex_match(settings->nikname, std::regex("Player1[0-9]{4}"))) << settings->nikname;

    auto tutorial = dataManager->GetTutorialState();
    EXPECT_EQ(tutorial->groupIndex, 0);
    EXPECT_TRUE(tutorial->tutorialIndices.empty());

    // Checked after the reads above, so a default written back by one of them would show here.
    EXPECT_FALSE(Prefs().IsDirty()) << "defaults are not written back";
    for (const char* key : {"PlayerData", "LevelKey", "SettingsKey", "StoreData", "TutorialState"}) {
        EXPECT_FALSE(Prefs().HasKey(key)) << key;
    }
}

// The first save fixes the value: 40 coins are stored, and a later configuration offering 999 no
// longer matters. Before that save, the coins come from whichever configuration was set last.
TEST_F(DataManagerTest, DefaultCoinsFollowTheConfigurationUntilTheProfileIsSaved) {
    dataManager->SetGameConfig(Testing::MakeTestConfig({.startCoins = 40}));
    EXPECT_EQ(dataManager->GetPlayerData()->coins, 40);
    dataManager->SavePlayerData(*dataManager->GetPlayerData());
    dataManager->SetGameConfig(Testing::MakeTestConfig({.startCoins = 999}));
    EXPECT_EQ(dataManager->GetPlayerData()->coins, 40);
}

// The upper bound is exclusive, so numbers run from 10000 to 19998, which makes 9999 possible
// names. An even draw of 400 gives about 392 different ones, so asking for more than 300 leaves
// ample room for chance repeats. Saving ends the drawing, because later reads then find a stored
// name.
TEST_F(DataManagerTest, DefaultNiknamesStayInTheirRangeAndAreDrawnAnewUntilSaved) {
    std::set<std::string> seen;
    const std::regex form("Player([0-9]+)");
    for (int i = 0; i < 400; ++i) {
        const std::string name = dataManager->GetSettingsData()->nikname;
        std::smatch match;
        ASSERT_TRUE(std::regex_match(name, match, form)) << name;
        const int number = std::stoi(match[1]);
        EXPECT_GE(number, 10000);
        EXPECT_LT(number, 19999);
        seen.insert(name);
    }
    EXPECT_GT(seen.size(), 300u) << "each read draws a new name";
    auto settings = dataManager->GetSettingsData();
    dataManager->SaveSettingsData(*settings);
    EXPECT_EQ(dataManager->GetSettingsData()->nikname, settings->nikname);
}

// Changing a record has no effect on the store or on other copies until it is saved. A copy taken
// earlier is not refreshed by a save either: second still holds 100 after 5 was stored.
TEST_F(DataManagerTest, EveryReadIsANewIndependentRecord) {
    auto first = dataManager->GetPlayerData();
    auto second = dataManager->GetPlayerData();
    ASSERT_NE(first.get(), second.get());
    first->coins = 5;
    EXPECT_EQ(second->coins, 100);
    dataManager->SavePlayerData(*first);
    EXPECT_EQ(second->coins, 100);
    EXPECT_EQ(dataManager->GetPlayerData()->coins, 5);
}

// Compares whole strings, so key names, field order and number format (0.0 for healt) are all
// fixed here. Spellings such as nikname and healt are part of the stored format; renaming one
// would make existing saves lose that field.
TEST_F(DataManagerTest, RecordsAreWrittenUnderTheirKeysAsTheirJson) {
    auto profile = dataManager->GetPlayerData();
    profile->stars = {2};
    dataManager->SavePlayerData(*profile);
    LevelData progress;
    progress.number = 2;
    progress.maxStars = 3;
    dataManager->SaveLevel(progress);
    auto settings = dataManager->GetSettingsData();
    settings->nikname = "Mo";
    settings->musicIsOn = false;
    dataManager->SaveSettingsData(*settings);
    dataManager->SaveStoreData(*dataManager->GetStoreData(Store::StoreConfig{}));
    TutorialStateData tutorial;
    tutorial.groupIndex = 1;
    tutorial.tutorialIndices = {0};
    dataManager->SaveTutorialState(tutorial);

    EXPECT_EQ(Prefs().GetString("PlayerData"),
              R"({"coins":100,"healt":0.0,"stars":[2],"mines":0,"keys":0,"skinNumber":0,"soundIndex":0,)"
              R"("lastUnlockedSkin":0,"openSkins":[0]})");
    EXPECT_EQ(Prefs().GetString("LevelKey"), R"({"number":2,"maxStars":3})");
    EXPECT_EQ(Prefs().GetString("SettingsKey"),
              R"({"vibrationIsOn":true,"soundIsOn":true,"musicIsOn":false,"nikname":"Mo","countryName":"United States"})");
    EXPECT_EQ(Prefs().GetString("StoreData"), "{}");
    EXPECT_EQ(Prefs().GetString("TutorialState"), R"({"groupIndex":1,"tutorialIndices":[0]})");

    // Reading back shows that the text above is also accepted by the reader, not just produced by
    // the writer.
    EXPECT_EQ(dataManager->GetLevelData(*config)->number, 2);
    EXPECT_EQ(dataManager->GetTutorialState()->tutorialIndices, std::vector<int32_t>{0});
}

// Reads the forced room twice to show that the override is not a one-time effect, then reads with
// the normal configuration to show that the stored room 2 was not overwritten by 7.
TEST_F(DataManagerTest, AForcedRoomIsPlayedWhateverTheStoreHolds) {
    const auto forced = Testing::MakeTestConfig({.forceLevelNumber = 7});
    LevelData progress;
    progress.number = 2;
    progress.maxStars = 2;
    dataManager->SaveLevel(progress);
    for (int i = 0; i < 2; ++i) {
        auto read = dataManager->GetLevelData(*forced);
        EXPECT_EQ(read->number, 7);
        EXPECT_EQ(read->maxStars, 0);
    }
    EXPECT_EQ(dataManager->GetLevelData(*config)->number, 2) << "normal play reads the store again";
}

// A damaged save must cost the player one record at most, never the others and never a crash.
struct DamagedText {
    // Becomes part of the test's name, so it may hold only letters and digits and must differ
    // between cases.
    const char* name;
    const char* text;
};

// Uses WithParamInterface because DataManagerTest already derives from testing::Test;
// TestWithParam would bring in a second Test base.
class DamagedRecordTest : public DataManagerTest, public ::testing::WithParamInterface<DamagedText> {};

// The same text is stored under three keys, so it has to be bad for all three record types. That
// is why the cases below carry coins for the profile, groupIndex for the tutorial and soundIsOn
// for the settings. The level record and OldScore are the undamaged neighbours that must come
// through.
TEST_P(DamagedRecordTest, FallsBackToTheDefaultWithAWarningAndLeavesOtherKeysAlone) {
    LevelData progress;
    progress.number = 3;
    dataManager->SaveLevel(progress);
    Prefs().SetInt("OldScore", 12);
    Prefs().SetString("PlayerData", GetParam().text);
    Prefs().SetString("SettingsKey", GetParam().text);
    Prefs().SetString("TutorialState", GetParam().text);

    auto profile = dataManager->GetPlayerData();
    EXPECT_EQ(profile->coins, 100);
    EXPECT_EQ(profile->openSkins, std::vector<int32_t>{0});
    // The defaults alone would not prove that damage was noticed, so the warning naming the key is
    // checked as well.
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "\"PlayerData\""));
    EXPECT_TRUE(std::regex_match(dataManager->GetSettingsData()->nikname, std::regex("Player[0-9]{5}")));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "\"SettingsKey\""));
    EXPECT_EQ(dataManager->GetTutorialState()->groupIndex, 0);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "\"TutorialState\""));

    EXPECT_EQ(dataManager->GetLevelData(*config)->number, 3);
    EXPECT_EQ(Prefs().GetInt("OldScore"), 12);
    // Checked for the profile alone: a damaged settings record is written back as soon as it is
    // read, so its text does not stay.
    EXPECT_EQ(Prefs().GetString("PlayerData"), GetParam().text) << "the damaged text stays until the next save";
}

// In PastInt32, 4294967297 is 2^32 + 1 and would become 1 if cut to 32 bits, while 4294967296
// would become 0. That 0 equals the default groupIndex, so there the warning is the check that
// catches a silent cut. In the same case soundIsOn is the number 1, which must not pass as true. A
// key given twice counts as damage, with neither value preferred.
INSTANTIATE_TEST_SUITE_P(Texts, DamagedRecordTest,
                         ::testing::Values(DamagedText{"Truncated", R"({"coins":50,"healt":)"},
                                           DamagedText{"NotJson", "coins=50"},
                                           DamagedText{"Empty", ""},
                                           DamagedText{"Array", "[1,2,3]"},
                                           DamagedText{"WrongType", R"({"coins":"many","groupIndex":"x","soundIsOn":3})"},
                                           // Past the signed range: must not wrap to -1 or to a small number.
                                           DamagedText{"UnsignedOverflow", R"({"coins":18446744073709551615,"groupIndex":18446744073709551615,"soundIsOn":18446744073709551615})"},
                                           DamagedText{"PastInt32", R"({"coins":4294967297,"groupIndex":4294967296,"soundIsOn":1})"},
                                           DamagedText{"DuplicateKey", R"({"coins":5,"coins":6,"groupIndex":1,"groupIndex":2,"soundIsOn":true,"soundIsOn":false})"},
                                           DamagedText{"DeeplyNested", R"({"coins":[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]],"groupIndex":1,"soundIsOn":true})"}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Lets records move between builds with different fields: an unknown key is skipped, a missing one
// keeps its default, and neither is treated as damage.
TEST_F(DataManagerTest, ARecordOfAnOlderVersionKeepsDefaultsForMissingFields) {
    Prefs().SetString("PlayerData", R"({"coins":75,"stars":[1,2],"futureField":true})");
    auto profile = dataManager->GetPlayerData();
    EXPECT_EQ(profile->coins, 75);
    EXPECT_EQ(profile->stars, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(profile->openSkins, std::vector<int32_t>{0});
    EXPECT_FALSE(log.Contains(Engine::LogLevel::Warning, "PlayerData"));
}

// The byte FF cannot occur in UTF-8. It is read as the replacement character U+FFFD, whose bytes
// are EF BF BD, and the rest of the record is kept.
TEST_F(DataManagerTest, BadBytesInASavedTextCostOnlyThoseBytes) {
    // Written by an older version that passed the bytes through.
    Prefs().SetString("SettingsKey", "x");
    // The tail is an ordinary literal because a raw string would keep the escape as four
    // characters instead of the single byte.
    const std::string record = std::string(R"({"vibrationIsOn":false,"soundIsOn":false,"musicIsOn":false,"nikname":"Ann",)") +
                               "\"countryName\":\"Fr\xFF\"}";
    // Reads through RecordJson directly, so the bad byte reaches the JSON reader without passing
    // through the preference store.
    auto settings = std::make_shared<Settings::SettingsData>();
    ASSERT_TRUE(Engine::RecordJson::Read(record, *settings));
    EXPECT_EQ(settings->nikname, "Ann");
    EXPECT_FALSE(settings->musicIsOn);
    EXPECT_EQ(settings->countryName, "Fr\xEF\xBF\xBD");

    // A text with bad bytes given to the writer is stored repaired, so the next start reads it.
    settings->countryName = "Fr\xC3";
    // C3 opens a two-byte sequence that is never completed, so it too becomes one U+FFFD. This
    // save also replaces the placeholder "x", which would have caused a warning had it been read.
    dataManager->SaveSettingsData(*settings);
    EXPECT_EQ(dataManager->GetSettingsData()->nikname, "Ann");
    EXPECT_EQ(dataManager->GetSettingsData()->countryName, "Fr\xEF\xBF\xBD");
    EXPECT_FALSE(log.Contains(Engine::LogLevel::Warning, "SettingsKey"));
}

struct OutOfRange {
    const char* name;
    const char* saved;
    int32_t coins;
    // The list expected after repair, in the order in which the surviving skins were saved.
    std::vector<int32_t> openSkins;
    // Parts of the expected warnings, without the common prefix. They are matched as substrings,
    // so an entry may stop early, as the one for the lowest coins does.
    std::vector<const char*> said;
};

class OutOfRangeProfileTest : public DataManagerTest, public ::testing::WithParamInterface<OutOfRange> {};

// Saved coins of -5 showed "-5" on the HUD; negative, unknown or repeated skins loaded quietly.
TEST_P(OutOfRangeProfileTest, IsReadIntoRangeSayingEachRepairAndKeepingTheRest) {
    Prefs().SetString("PlayerData", GetParam().saved);
    auto profile = dataManager->GetPlayerData();
    EXPECT_EQ(profile->coins, GetParam().coins);
    EXPECT_EQ(profile->openSkins, GetParam().openSkins);
    EXPECT_EQ(profile->stars, (std::vector<int32_t>{3, 1})) << "the rest of the record is kept";
    // A value moved into range does not count as damage, so the flag stays true, unlike for a
    // profile whose text cannot be read.
    EXPECT_TRUE(profile->readCleanly);
    for (const char* line : GetParam().said) {
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, std::string("Saved record \"PlayerData\": ") + line)) << line;
    }
    EXPECT_EQ(Prefs().GetString("PlayerData"), GetParam().saved) << "repaired in play, written at the next save";
}

// BadSkins traced: -1 is dropped, 1 and 0 are kept, the second 1 is dropped as a repeat, and 2 and
// 2147483647 are dropped as unknown, which leaves {1, 0}. NoSkinLeft loses its sole entry and gets
// skin 0 back, so the player still owns one. NegativeCoins has no openSkins at all and takes the
// default list. LowestCoins uses the smallest 32-bit number.
INSTANTIATE_TEST_SUITE_P(
    Profiles, OutOfRangeProfileTest,
    ::testing::Values(OutOfRange{"NegativeCoins", R"({"coins":-5,"stars":[3,1]})", 0, {0}, {"coins -5 below 0; read as 0"}},
                      OutOfRange{"LowestCoins", R"({"coins":-2147483648,"stars":[3,1],"openSkins":[0,1]})", 0, {0, 1}, {"coins -2147483648 below 0"}},
                      OutOfRange{"BadSkins", R"({"coins":7,"stars":[3,1],"openSkins":[-1,1,0,1,2,2147483647]})", 7, {1, 0}, {"openSkins holds unknown skin -1; dropped", "openSkins holds skin 1 twice; dropped", "openSkins holds unknown skin 2; dropped", "openSkins holds unknown skin 2147483647; dropped"}},
                      OutOfRange{"NoSkinLeft", R"({"coins":7,"stars":[3,1],"openSkins":[-3]})", 7, {0}, {"openSkins holds unknown skin -3; dropped"}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

struct DamagedSettings {
    const char* name;
    const char* saved;
    // The expected value after repair: the saved one where it could be read, otherwise the default
    // true.
    bool musicIsOn;
    const char* nikname;  // empty: a drawn one
};

class DamagedSettingsTest : public DataManagerTest, public ::testing::WithParamInterface<DamagedSettings> {};

// A damaged settings record used to give a new random name at every start and was never written back;
// "{}" gave an empty name.
TEST_P(DamagedSettingsTest, IsRepairedOnceKeepingWhatReadsAndTheNameStaysFromThenOn) {
    Prefs().SetString("SettingsKey", GetParam().saved);
    Prefs().SetInt("OldScore", 12);
    auto first = dataManager->GetSettingsData();
    EXPECT_EQ(first->musicIsOn, GetParam().musicIsOn);
    // Tests the first character, so an empty string selects the check for a drawn name.
    if (*GetParam().nikname) {
        EXPECT_EQ(first->nikname, GetParam().nikname);
    } else {
        EXPECT_TRUE(std::regex_match(first->nikname, std::regex("Player1[0-9]{4}"))) << first->nikname;
    }
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "\"SettingsKey\" is damaged or incomplete"));
    // Comparing with the written form of the returned record shows that the drawn name itself was
    // stored, not another draw.
    EXPECT_EQ(Prefs().GetString("SettingsKey"), Engine::RecordJson::Write(*first)) << "written back at once";
    // Drops the warning from the first read, so the check after the loop sees just what the
    // repeated reads log.
    log.Clear();
    for (int start = 0; start < 3; ++start) EXPECT_EQ(dataManager->GetSettingsData()->nikname, first->nikname);
    EXPECT_FALSE(log.Contains(Engine::LogLevel::Warning, "SettingsKey")) << "repaired once";
    EXPECT_EQ(Prefs().GetInt("OldScore"), 12);
}

// Unlike a profile, settings are repaired field by field: in OneBadField, "loud" is no boolean,
// but the name Ann and the music setting are kept. An empty or missing name is enough to count as
// damage. Text that cannot be parsed, such as "vibration=on", leaves nothing to keep, so music
// goes back to true.
INSTANTIATE_TEST_SUITE_P(
    Texts, DamagedSettingsTest,
    ::testing::Values(DamagedSettings{"NotJson", "vibration=on", true, ""}, DamagedSettings{"Empty", "", true, ""},
                      DamagedSettings{"EmptyObject", "{}", true, ""},
                      DamagedSettings{"EmptyName", R"({"musicIsOn":false,"nikname":""})", false, ""},
                      DamagedSettings{"OneBadField", R"({"musicIsOn":false,"soundIsOn":"loud","nikname":"Ann","countryName":"Chile"})", false, "Ann"},
                      DamagedSettings{"NameMissing", R"({"vibrationIsOn":true,"soundIsOn":true,"musicIsOn":false,"countryName":"Chile"})", false, ""}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Both reads return defaults, and readCleanly is what separates them: false when a saved profile
// exists but could not be read, true when there was none. Code that might save over the stored
// text can use it to avoid replacing a damaged profile with defaults.
TEST_F(DataManagerTest, ADamagedProfileIsMarkedSoItsDefaultsAreNotTakenForTheSave) {
    Prefs().SetString("PlayerData", R"({"coins":50,"healt":)");
    EXPECT_FALSE(dataManager->GetPlayerData()->readCleanly);
    Prefs().DeleteAll();
    EXPECT_TRUE(dataManager->GetPlayerData()->readCleanly) << "a missing profile is a new player's";
}

// The range repair covers coins and openSkins, but not these fields. A skin number of 42 or a
// level number of -4 reaches the caller as stored, so the caller has to allow for it.
TEST_F(DataManagerTest, StoredValuesAreUsedUnchecked) {
    Prefs().SetString("PlayerData", R"({"skinNumber":42})");
    Prefs().SetString("LevelKey", R"({"number":-4,"maxStars":0})");
    EXPECT_EQ(dataManager->GetPlayerData()->skinNumber, 42);
    EXPECT_EQ(dataManager->GetLevelData(*config)->number, -4);
}

// Each timer has its own key, DateTime_ followed by its name, so starting gift leaves other on its
// fallback. The fallback comes from the caller and is returned as given when nothing is stored.
TEST_F(DataManagerTest, TimersStoreTheUtcReadingAndDefaultWhenNeverStarted) {
    const Engine::UtcDateTime fallback{2001, 2, 3, 4, 5, 6};
    EXPECT_EQ(dataManager->GetTimer("gift", fallback), fallback);
    // Fixes the clock, so the stored text can be compared exactly.
    runtime.GetDevice().SetUtcNowSource([] { return Engine::UtcDateTime{2024, 3, 5, 17, 45, 9}; });
    dataManager->StartTimer("gift");
    EXPECT_EQ(Prefs().GetString("DateTime_gift"),
              R"({"year":2024,"month":3,"day":5,"hour":17,"minute":45,"second":9})");
    EXPECT_EQ(dataManager->GetTimer("gift", fallback), (Engine::UtcDateTime{2024, 3, 5, 17, 45, 9}));
    EXPECT_EQ(dataManager->GetTimer("other", fallback), fallback);
}

// Unlike the data manager, which builds a new record for each read, these managers hand out a
// reference to one record they hold. A change made through it is seen by the next caller without a
// save. The profile is stored before Init, so 9 coins are read and not the default 100.
TEST_F(DataManagerTest, ManagersHoldTheRecordTheyRead) {
    Engine::SceneNode& node = runtime.GetScene().CreateNode("Managers");
    auto& profiles = node.AddComponent<GloobPlayerProfileManager>();
    auto& settings = node.AddComponent<Settings::SimpleSettingsManager>();
    Prefs().SetString("PlayerData", R"({"coins":9})");
    profiles.Init(*dataManager);
    settings.Init(*dataManager);
    EXPECT_EQ(profiles.GetPlayerData().coins, 9);
    PlayerData& live = profiles.GetPlayerData();
    live.coins = 11;
    EXPECT_EQ(profiles.GetPlayerData().coins, 11) << "changed in place";
    // Compares addresses: two calls must give the same object, not two equal ones.
    EXPECT_EQ(&settings.GetSettingsData(), &settings.GetSettingsData());
}

// --- durability: the progress must survive the app being killed right after a win.

std::string gDataFolder;  // fork copies it into the child

// Runs in the forked child and must not return, or the child would carry on with the parent's
// test. The order of the saves is the point: the profile comes before SaveLevel, which flushes to
// disk, and the settings come after it with no later flush.
[[noreturn]] void WriteThenWaitToBeKilled(int reportFd) {
    Engine::LogCapture quiet;
    Engine::RuntimeOptions options;
    options.dataFolder = gDataFolder;
    Engine::Runtime runtime(options);
    auto& manager = runtime.GetScene().CreateNode("Data").AddComponent<GloobDataManager>();
    manager.SetGameConfig(Testing::MakeTestConfig());
    auto profile = manager.GetPlayerData();
    profile->coins = 777;
    manager.SavePlayerData(*profile);
    LevelData progress;
    progress.number = 2;
    progress.maxStars = 3;
    manager.SaveLevel(progress);
    auto settings = manager.GetSettingsData();
    settings->nikname = "NeverFlushed";
    manager.SaveSettingsData(*settings);
    // Sent after the last save, so once the parent has this byte it knows that all three calls
    // have returned.
    const char done = '1';
    (void)!write(reportFd, &done, 1);
    // Waits in a loop because pause returns after a handled signal. Staying here keeps the runtime
    // alive, so no destructor gets the chance to write the settings out.
    for (;;) pause();
}

TEST(DataManagerDurability, SaveLevelSurvivesAKillWhileALaterRecordDoesNot) {
    // mkdtemp replaces the six X characters in place, so it needs a writable string, and the
    // result is then the folder's real path.
    std::string pattern = (fs::temp_directory_path() / "jelly-data-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    // Set before the fork, since the child works on its own copy of memory and would not see a
    // later change.
    gDataFolder = pattern;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        WriteThenWaitToBeKilled(fds[1]);
    }
    ASSERT_GT(pid, 0);
    // The parent closes its copy of the write end so that, if the child dies early, the read below
    // returns 0 instead of waiting forever.
    close(fds[1]);
    char report = 0;
    const ssize_t got = read(fds[0], &report, 1);
    close(fds[0]);
    // SIGKILL cannot be caught, so the child has no chance to save anything on its way out.
    // Waiting for it then makes sure it is gone before its file is opened.
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    // Asserted after the kill and the wait, so that a failure here does not leave a child process
    // behind.
    ASSERT_EQ(got, 1) << "the child did not get as far as saving";

    // A separate store opened from the file, so it sees what reached the disk and nothing from the
    // child's memory.
    Engine::PrefStore store;
    ASSERT_TRUE(store.Open(Engine::SaveFilePath(gDataFolder)));
    EXPECT_EQ(store.GetString("LevelKey"), R"({"number":2,"maxStars":3})");
    EXPECT_FALSE(store.HasKey("SettingsKey")) << "written after the last flush, so lost with the process";
    // The profile written just before rode along with the progress's flush; losing it would be allowed.
    std::error_code error;
    // Passing an error code keeps a failed cleanup from throwing and failing the test.
    fs::remove_all(gDataFolder, error);
}

}  // namespace
}  // namespace OrvekGames::Data
