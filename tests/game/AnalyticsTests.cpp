// Analytics: the user's identity, the default parameters of every event, the room and ad events,
// the local room journal and the review answer.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "analytics/EventsDictionary.h"
#include "analytics/IAnalyticsProvider.h"
#include "analytics/OrvekReviewManager.h"
#include "analytics/PipkitAnalyticsManager.h"
#include "analytics/StandardAnalyticsManager.h"
#include "platform/core/Runtime.h"
#include "platform/device/Device.h"
#include "platform/device/LogCapture.h"
#include "platform/scene/Scene.h"
#include "platform/storage/PrefStore.h"

using namespace OrvekGames::Analytics;

namespace {

namespace fs = std::filesystem;

// Plays rooms, ads and days through the analytics manager with two recording providers attached,
// then reads back the names and parameters they received. Init prepares the providers, resets the
// game state and loads or creates the user's id and first day; events sent afterwards carry their
// own data followed by the defaults. A settable clock supplies the date and stepped frames supply
// the play time. The later tests write the Pipkit journal into a temporary folder or keep it in
// memory, and compare it line by line.
struct SentEvent {
    std::string name;
    EventsDictionary parameters;
};

class RecordingProvider : public IAnalyticsProvider {
public:
    void Init() override { ++inits; }
    void SendEvents(const std::string& eventName, const EventsDictionary& eventsDictionary) override {
        // The dictionary is copied, so the record stays valid after the manager has let go of its
        // own.
        sent.push_back({eventName, eventsDictionary});
    }
    int inits = 0;
    std::vector<SentEvent> sent;
};

class RoomAnalytics : public StandardAnalyticsManager<StandardParams> {
public:
    // Makes the start data carry a name that the defaults also use. The event's own data is added
    // first, so the clash appears when the defaults follow.
    bool startDataReusesADefaultName = false;

protected:
    EventsDictionary GetLevelStartData() override {
        EventsDictionary data;
        data.Add("start_kind", "fresh");
        if (startDataReusesADefaultName) data.Add("user_id", "mine");
        return data;
    }
    EventsDictionary GetLevelFinishData() override {
        EventsDictionary data;
        // The value is read at the moment of the call, so the manager has to work out levelTime
        // before it asks for this data.
        data.Add("level_time", static_cast<int32_t>(GetParams().levelTime));
        return data;
    }
    EventsDictionary GetLevelFailData() override {
        EventsDictionary data;
        data.Add("fail_time", static_cast<int32_t>(GetParams().levelTime));
        return data;
    }
};

// The time defaults to midnight, so At(2024, 3, 5) equals a stored first day, which has no time of
// day.
Engine::UtcDateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    Engine::UtcDateTime t;
    t.year = year;
    t.month = month;
    t.day = day;
    t.hour = hour;
    t.minute = minute;
    t.second = second;
    return t;
}

std::vector<std::string> Names(const EventsDictionary& parameters) {
    std::vector<std::string> names;
    // Entries are taken in the order they were added, so the tests can check the order of
    // parameters and not only their presence.
    for (const auto& entry : parameters.Entries()) names.push_back(entry.first);
    return names;
}

std::string TextOf(const EventsDictionary& parameters, const std::string& name) {
    const EventValue* value = parameters.Find(name);
    // A value of another type reads the same as an absent one. The test then fails on a plain
    // comparison instead of throwing from std::get.
    return value && std::holds_alternative<std::string>(*value) ? std::get<std::string>(*value) : "<none>";
}

int IntOf(const EventsDictionary& parameters, const std::string& name) {
    const EventValue* value = parameters.Find(name);
    // Only an int32_t counts. A number stored under another type gives -1, just like an absent
    // name.
    return value && std::holds_alternative<int32_t>(*value) ? std::get<int32_t>(*value) : -1;
}

class AnalyticsTest : public ::testing::Test {
protected:
    AnalyticsTest() {
        // The lambda reads the member at each call, so a test changes the date by assigning to
        // `now`, even after Init.
        runtime.GetDevice().SetUtcNowSource([this] { return now; });
        Engine::SceneNode& node = runtime.GetScene().CreateNode("Analytics");
        first = &node.AddComponent<RecordingProvider>();
        second = &node.AddComponent<RecordingProvider>();
        analytics = &node.AddComponent<RoomAnalytics>();
        analytics->providers = {first, second};
    }
    void Advance(double seconds) {
        while (seconds > 1e-9) {
            const double step = seconds < 0.25 ? seconds : 0.25;
            runtime.Frame(step);
            seconds -= step;
        }
    }

    Engine::LogCapture log;
    // Declared before the runtime whose clock source reads it, so it is ready first and destroyed
    // last.
    Engine::UtcDateTime now = At(2024, 3, 5, 10, 20, 30);
    Engine::Runtime runtime;
    // The scene owns these components, and the fixture only points at them.
    RecordingProvider* first = nullptr;
    RecordingProvider* second = nullptr;
    RoomAnalytics* analytics = nullptr;
};

TEST_F(AnalyticsTest, AFreshUserGetsEightDigitsThatStayTheSame) {
    // The first request creates the id and stores it under "UserID". Later requests must return
    // the stored one and not draw new digits.
    const std::string id = analytics->GetUserId();
    ASSERT_EQ(id.size(), 8u);
    for (char c : id) EXPECT_TRUE(c >= '0' && c <= '8') << id;
    EXPECT_EQ(runtime.Prefs().GetString("UserID"), id);
    EXPECT_EQ(analytics->GetUserId(), id);
}

TEST(AnalyticsUserId, DigitsRunFromZeroToEightAndNeverNine) {
    std::set<char> seen;
    // Each seed gets its own runtime with an empty store, so each draws a new id. Sixty ids of
    // eight digits give 480 draws, plenty to meet all nine digits, and the fixed seeds make the
    // result the same on every run.
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        Engine::RuntimeOptions options;
        options.seeded = true;
        options.seed = seed;
        Engine::Runtime runtime(options);
        RoomAnalytics& analytics = runtime.GetScene().CreateNode("Analytics").AddComponent<RoomAnalytics>();
        for (char c : analytics.GetUserId()) seen.insert(c);
    }
    EXPECT_EQ(seen, (std::set<char>{'0', '1', '2', '3', '4', '5', '6', '7', '8'}));
}

TEST_F(AnalyticsTest, AStoredUserIdIsKept) {
    // Stored before Init, which has to pick it up and not replace it with a new one.
    runtime.Prefs().SetString("UserID", "12345670");
    analytics->Init();
    EXPECT_EQ(analytics->DefaultParams().userId, "12345670");
}

TEST_F(AnalyticsTest, TheFirstDayIsStoredOnceAndSentAsDayMonthYear) {
    analytics->Init();
    // The stored form has plain numbers and no time of day, while the parameter sent with events
    // is padded to two digits: day 5 and month 3 become "05/03".
    EXPECT_EQ(runtime.Prefs().GetString("UserCreated2"), R"({"year":2024,"month":3,"day":5})");
    EXPECT_EQ(analytics->DefaultParams().userCreated, At(2024, 3, 5));
    EXPECT_EQ(TextOf(analytics->GetDefaultParams(), "user_created"), "05/03/2024");

    // The clock moves well into another year and Init runs again, as on a later launch. The date
    // must come from the store and not from the clock.
    now = At(2025, 12, 31, 23, 59, 59);
    analytics->Init();
    EXPECT_EQ(TextOf(analytics->GetDefaultParams(), "user_created"), "05/03/2024") << "the user stays as old";
}

TEST_F(AnalyticsTest, ADamagedFirstDayIsReplacedByToday) {
    // JSON cut off in the middle of a number. It must be reported under its key and replaced with
    // the current day, while the user id beside it is left alone.
    runtime.Prefs().SetString("UserCreated2", "{\"year\":20");
    runtime.Prefs().SetString("UserID", "00000001");
    analytics->Init();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "UserCreated2"));
    EXPECT_EQ(TextOf(analytics->GetDefaultParams(), "user_created"), "05/03/2024");
    EXPECT_EQ(runtime.Prefs().GetString("UserID"), "00000001");
}

TEST_F(AnalyticsTest, DefaultParametersComeInTheirOrderWithTheGameState) {
    runtime.Prefs().SetString("UserID", "80706050");
    analytics->Init();
    // Set after Init, because Init replaces the game state and would put the coins back to 0.
    analytics->GetParams().coins = 1250;
    analytics->GetParams().levelNumber = 7;
    const EventsDictionary defaults = analytics->GetDefaultParams();
    EXPECT_EQ(Names(defaults),
              (std::vector<std::string>{"user_id", "user_created", "user_coins", "level_num", "app_version"}));
    EXPECT_EQ(TextOf(defaults, "user_id"), "80706050");
    EXPECT_EQ(IntOf(defaults, "user_coins"), 1250);
    EXPECT_EQ(IntOf(defaults, "level_num"), 7);
    EXPECT_EQ(TextOf(defaults, "app_version"), runtime.GetDevice().AppVersion());
}

TEST_F(AnalyticsTest, InitLogsAndPreparesEveryProviderBeforeReadingTheUser) {
    analytics->Init();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "Init Analytics"));
    EXPECT_EQ(first->inits, 1);
    EXPECT_EQ(second->inits, 1);
    EXPECT_TRUE(runtime.Prefs().HasKey("UserID"));
}

TEST_F(AnalyticsTest, InitStartsAFreshGameState) {
    analytics->Init();
    analytics->GetParams().coins = 99;
    // The second Init discards the 99 coins, so callers have to fill in the game state again after
    // each Init.
    analytics->Init();
    EXPECT_EQ(analytics->GetParams().coins, 0);
}

TEST_F(AnalyticsTest, RoomEventsCarryTheirOwnDataThenTheDefaults) {
    analytics->Init();
    analytics->OnLevelStart();
    analytics->OnLevelFinish("win");
    analytics->OnLevelFinish();
    analytics->OnLevelFail();
    ASSERT_EQ(first->sent.size(), 4u);
    const std::vector<std::string> defaults{"user_id", "user_created", "user_coins", "level_num", "app_version"};
    // Builds the expected list of names: the event's own first, then the five defaults in their
    // fixed order.
    auto with = [&](std::vector<std::string> own) {
        own.insert(own.end(), defaults.begin(), defaults.end());
        return own;
    };
    EXPECT_EQ(first->sent[0].name, "level_start");
    EXPECT_EQ(Names(first->sent[0].parameters), with({"start_kind"}));
    EXPECT_EQ(first->sent[1].name, "level_finish");
    // "result" follows the data supplied by the subclass. A finish reported without an argument
    // leaves the name out altogether and does not send it empty.
    EXPECT_EQ(Names(first->sent[1].parameters), with({"level_time", "result"}));
    EXPECT_EQ(TextOf(first->sent[1].parameters, "result"), "win");
    EXPECT_EQ(first->sent[2].name, "level_finish");
    EXPECT_EQ(Names(first->sent[2].parameters), with({"level_time"}));
    EXPECT_EQ(first->sent[3].name, "level_fail");
    EXPECT_EQ(Names(first->sent[3].parameters), with({"fail_time"}));
    ASSERT_EQ(second->sent.size(), 4u) << "every provider gets every event";
}

TEST_F(AnalyticsTest, TheRoomTimeIsTheWholeSecondsSinceTheStart) {
    analytics->Init();
    Advance(3.5);
    analytics->OnLevelStart();
    // Both moments are truncated before they are subtracted: 16 - 3 = 13. Truncating the
    // difference of 12.75 s would give 12, so this case tells the two apart.
    Advance(12.75);
    analytics->OnLevelFinish("win");
    EXPECT_EQ(analytics->GetParams().levelTime, 13) << "16.25 s truncates to 16, minus the start at 3";
    EXPECT_EQ(IntOf(first->sent.back().parameters, "level_time"), 13);
}

TEST_F(AnalyticsTest, AFinishWithoutAStartCountsFromTheApplicationStart) {
    analytics->Init();
    // With no start reported, the start counts as 0, and 41.5 s since launch truncates to 41.
    Advance(41.5);
    analytics->OnLevelFail();
    EXPECT_EQ(analytics->GetParams().levelTime, 41);
}

TEST_F(AnalyticsTest, AdAndStoreEventsCarryTheirNames) {
    analytics->Init();
    analytics->OnRevardedVideoButtonClicked("double coins");
    analytics->OnBannerCliked();
    analytics->OnInterstitalShown();
    analytics->OnInterstitalClicked();
    analytics->OnInterstitalEnded();
    analytics->OnRewardedClicked();
    analytics->OnRewardedEnded();
    analytics->OnRewardedVideoAvailabilityChangedEvent(true);
    analytics->OnShopButtonClick();
    analytics->OnGiftButtonClick();
    std::vector<std::string> names;
    for (const SentEvent& e : first->sent) names.push_back(e.name);
    // The names are compared letter for letter, in the order of the calls above, with the
    // spellings the manager uses. Correcting a spelling here alone would break the test.
    EXPECT_EQ(names, (std::vector<std::string>{"video_button_cliked", "banner_cliked", "interstital_showed",
                                               "interstital_clicked", "interstital_ended", "rewarded_clicked",
                                               "rewarded_ended", "video_ads_available", "shop_click",
                                               "gift_click"}));
    EXPECT_EQ(TextOf(first->sent[0].parameters, "clicked_for"), "double coins");
    EXPECT_EQ(Names(first->sent[0].parameters).front(), "clicked_for");
    // Index 7 is the availability event, the eighth call above.
    const EventValue* available = first->sent[7].parameters.Find("is_available");
    ASSERT_NE(available, nullptr);
    // The comparison covers the type as well as the value, so a 1 sent as a number would not pass
    // for true.
    EXPECT_EQ(*available, EventValue(true));
    EXPECT_EQ(first->sent[1].parameters.Size(), 5u) << "only the defaults";
}

TEST_F(AnalyticsTest, ANameReusedByTheEventDataKeepsTheFirstValue) {
    runtime.Prefs().SetString("UserID", "11111111");
    analytics->Init();
    // The event's own "mine" goes in first. When the default "11111111" arrives under the same
    // name it is reported as an error and dropped, so the event still goes out.
    analytics->startDataReusesADefaultName = true;
    analytics->OnLevelStart();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "user_id"));
    EXPECT_EQ(TextOf(first->sent.back().parameters, "user_id"), "mine");
}

TEST_F(AnalyticsTest, WithoutProvidersEventsAreBuiltAndDropped) {
    // Both recorders stay in the scene and are only taken off the list, so an empty record shows
    // that nothing was delivered to them.
    analytics->providers.clear();
    analytics->Init();
    analytics->OnLevelStart();
    analytics->OnLevelFinish("win");
    EXPECT_TRUE(first->sent.empty());
}

TEST_F(AnalyticsTest, ARemovedProviderIsSkipped) {
    // The provider is destroyed but its entry stays in the list, so Init and each event must pass
    // over it and still reach the second one. `first` must not be used after this.
    runtime.GetScene().Destroy(*first);
    analytics->Init();
    analytics->OnShopButtonClick();
    EXPECT_EQ(second->sent.size(), 1u);
}

class PipkitTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "jelly-pipkit-XXXXXX").string();
        // mkdtemp writes the unique name over the X characters in place, so it needs a writable
        // string, and it creates the folder in the same call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        std::error_code error;
        // The overload with an error code does not throw, so a failed removal does not disturb the
        // test's result.
        fs::remove_all(folder, error);
    }
    static std::string ReadFile(const std::string& file) {
        // Binary mode keeps line endings as they were written, so the journal is compared byte for
        // byte.
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static PipkitAnalyticsManager& AddManager(Engine::Runtime& runtime) {
        // The fixed time makes each journal line predictable. It is set before the manager exists,
        // so no line can carry the real time.
        runtime.GetDevice().SetUtcNowSource([] { return At(2024, 3, 5, 10, 20, 30); });
        return runtime.GetScene().CreateNode("Analytics").AddComponent<PipkitAnalyticsManager>();
    }

    std::string folder;
};

// The level number is written as a string, which keeps the leading zero of "07".
constexpr const char* kStartLine = R"({"utc":"2024-03-05T10:20:30Z","event":"OnGameStarted","levelNumber":"07"})";
constexpr const char* kWinLine =
    R"({"utc":"2024-03-05T10:20:30Z","event":"OnGameFinished","isUserCompleteLevel":true,"score":1250.0,"levelNumber":"07"})";

TEST_F(PipkitTest, RoomReportsAreJournalledInTheDataFolder) {
    Engine::RuntimeOptions options;
    options.dataFolder = folder;
    {
        // The runtime lives in an inner block and is destroyed before the file is read, so nothing
        // the manager still holds can be left out.
        Engine::Runtime runtime(options);
        PipkitAnalyticsManager& pipkit = AddManager(runtime);
        pipkit.OnGameStarted("07");
        pipkit.OnGameFinished(true, 1250.0f, "07");
        EXPECT_EQ(pipkit.GetPipkit().JournalPath(), (fs::path(folder) / "pipkit-events.jsonl").string());
    }
    EXPECT_EQ(ReadFile((fs::path(folder) / "pipkit-events.jsonl").string()),
              std::string(kStartLine) + "\n" + kWinLine + "\n");
}

TEST_F(PipkitTest, TheJournalGrowsAcrossRuns) {
    Engine::RuntimeOptions options;
    options.dataFolder = folder;
    for (int run = 0; run < 2; ++run) {
        // Each pass is a separate run over the same folder. Two identical lines at the end prove
        // that the second run adds to the journal and does not start it over.
        Engine::Runtime runtime(options);
        AddManager(runtime).OnGameStarted("07");
    }
    EXPECT_EQ(ReadFile((fs::path(folder) / "pipkit-events.jsonl").string()),
              std::string(kStartLine) + "\n" + kStartLine + "\n");
}

TEST_F(PipkitTest, AStoreInMemoryKeepsTheJournalInMemory) {
    // Default options name no data folder, so the journal has an empty path and its lines can be
    // read only through Lines().
    Engine::Runtime runtime;
    PipkitAnalyticsManager& pipkit = AddManager(runtime);
    pipkit.OnGameFinished(true, 1250.0f, "07");
    pipkit.OnGameFinished(false, 40.5f, "12");
    EXPECT_EQ(pipkit.GetPipkit().JournalPath(), "");
    ASSERT_EQ(pipkit.GetPipkit().Lines().size(), 2u);
    EXPECT_EQ(pipkit.GetPipkit().Lines()[0], kWinLine);
    EXPECT_EQ(pipkit.GetPipkit().Lines()[1],
              R"({"utc":"2024-03-05T10:20:30Z","event":"OnGameFinished","isUserCompleteLevel":false,"score":40.5,"levelNumber":"12"})");
}

TEST_F(PipkitTest, AnUnwritableJournalIsReportedOnceAndKeptInMemory) {
    Engine::LogCapture log;
    Engine::PrefStore prefs;
    OrvekGames::Analytics::Pipkit pipkit;
    Engine::Device device;
    // A folder that is a file cannot hold the journal.
    const std::string blocked = (fs::path(folder) / "blocked").string();
    // The stream is a temporary and closes at the end of the statement, so the file is on disk
    // before Open tries to use its path as a folder.
    std::ofstream(blocked) << "x";
    pipkit.Open(blocked, device);
    pipkit.OnGameStarted("01");
    // The second report would bring a second warning if the failure were not remembered. Both
    // lines still have to be kept in memory.
    pipkit.OnGameStarted("02");
    int warnings = 0;
    for (const Engine::LogLine& line : log.Lines()) warnings += line.level == Engine::LogLevel::Warning ? 1 : 0;
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(pipkit.Lines().size(), 2u);
}

TEST(OrvekReviewManager, AnswersSuccessAtOnce) {
    Engine::Runtime runtime;
    auto& review = runtime.GetScene().CreateNode("Review").AddComponent<OrvekGames::Review::OrvekReviewManager>();
    std::vector<std::string> answers;
    review.Review([&](const std::string& answer) { answers.push_back(answer); });
    // A null callback is accepted and adds no answer, so the two calls leave a single "Success".
    review.Review(nullptr);
    EXPECT_EQ(answers, std::vector<std::string>{"Success"});
}

}  // namespace
