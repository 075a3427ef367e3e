// The leaderboard screen from its files: the row's display rules and motions, the rank rule, and whole
// showings frame by frame — which row sits where after each awaited step of the climb, the score shown,
// the rank stored, the rows re-used, the board closing itself — then the trophy in the game scene.

#include <gtest/gtest.h>

#include "UiTestSupport.h"

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/GameManager.h"
#include "leaderboard/LeaderboardLayoutView.h"
#include "leaderboard/LeaderboardUI.h"
#include "platform/core/Runtime.h"
#include "platform/device/LogCapture.h"
#include "platform/input/Input.h"
#include "platform/reflect/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/storage/PrefStore.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEventSystem.h"
#include "support/CaseNames.h"
#include "ui/GloobMainUI.h"

namespace {

using Zandro::Meta::LeaderboardData;
using Zandro::Meta::LeaderboardLayoutView;
using Zandro::Meta::LeaderboardPlayerSlot;
using Zandro::Meta::LeaderboardRankData;

using UiTest::HeadlessOptions;

// Plays the leaderboard screen from its scene file without a display and checks it frame by frame.
// A test usually swaps in its own rank rule with Use, writes a starting rank with Store, and calls
// Show, which reads both; that order matters. The view then moves its rows as frames run, and the
// completion callback raises the counter the tests watch for the end. The player's row is kept
// apart from the other rows, so a noted layout has a gap where the player stands. The last test
// goes through the game scene's trophy button instead of calling Show.
struct Rule {
    // Equal smallest and largest steps fix the climb at exactly that many ranks, 3 here, whatever
    // the score, as long as rank 1 is not in the way.
    int32_t start = 1000, minStep = 3, maxStep = 3, maxScore = 100;
    // The slot count includes the player: five places give four other rows, and index 2 puts two
    // of them above the player.
    int32_t slotCount = 5, playerSlotIndex = 2;
    // Added to the row height to give the distance between rows. The showings below move in steps
    // of 140, which is a row of 130 plus this 10.
    float margin = 10.0f;
};

class LeaderboardScreen : public ::testing::Test {
protected:
    LeaderboardScreen() : runtime(HeadlessOptions()), scene(runtime.GetScene()) {}

    // Leaves the screen closed and the preferences empty, so a stored rank exists only if the test
    // writes one. The frame after loading runs before the screen is looked up.
    void SetUp() override {
        ASSERT_TRUE(scene.Load("Screens/Leaderboard"));
        runtime.Frame(1.0 / 60.0);
        screen = scene.FindComponentOfType<OrvekGames::UI::LeaderboardUI>(true);
        ASSERT_NE(screen, nullptr);
        view = screen->leaderboard.Get();
        ASSERT_NE(view, nullptr);
        screen->Close();
        runtime.Prefs().DeleteAll();
    }

    // Changes copies of the board data and of the rank rule nested in it, then points the view at
    // the copies. Editing the loaded objects in place would change the data for whoever else holds
    // them. It has to run before Show, which builds the rows from this data.
    void Use(const Rule& rule) {
        auto rank = std::make_shared<LeaderboardRankData>(*view->m_LeaderboardData->LeaderboardRankData);
        rank->playerStartRank = rule.start;
        rank->minRankStep = rule.minStep;
        rank->maxRankStep = rule.maxStep;
        rank->maxScore = rule.maxScore;
        auto data = std::make_shared<LeaderboardData>(*view->m_LeaderboardData);
        data->LeaderboardRankData = Engine::Asset<LeaderboardRankData>(rank, "test rank rule");
        data->slotCount = rule.slotCount;
        data->playerSlotIndex = rule.playerSlotIndex;
        data->margin = rule.margin;
        view->m_LeaderboardData = Engine::Asset<LeaderboardData>(data, "test board");
    }
    // Must come before Show, which picks the starting rank up while it builds the column.
    void Store(int32_t rank) { runtime.Prefs().SetInt("LeaderboardPlayerRank", rank); }

    // The callback adds to completions, so a test that shows the board more than once must reset
    // the counter or expect the sum.
    void Show(int32_t previousScore, int32_t newScore) {
        screen->Show(previousScore, newScore, "Jelly", "Flags/France", [this] { ++completions; });
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) runtime.Frame(1.0 / 60.0);
    }

    using Layout = std::vector<std::pair<int32_t, float>>;  // rank and y of each other row, top to bottom
    // The player's row is not among these; it shows up only as a missing position.
    Layout Rows() const {
        Layout out;
        for (const auto& row : view->m_Slots) out.emplace_back(row->Rank(), row->AnchoredPosition().y);
        return out;
    }
    // Empty once the player's row is gone, as it is after the board closes.
    std::string Score() const { return view->m_PlayerSlot ? view->m_PlayerSlot->m_Score->GetText() : ""; }

    /// Plays the showing to its end, noting the rows each time their ranks change and the score shown then.
    void PlayNoting(std::vector<Layout>& layouts, std::vector<std::string>& scores, int maxFrames = 1200) {
        // Entry 0 is the column as built, before any frame has run, so entry 1 is the first rank
        // change.
        layouts.push_back(Rows());
        scores.push_back(Score());
        for (int i = 0; i < maxFrames && completions == 0; ++i) {
            Frames(1);
            const Layout now = Rows();
            auto ranksOf = [](const Layout& l) {
                std::vector<int32_t> r;
                for (const auto& e : l) r.push_back(e.first);
                return r;
            };
            // Only ranks are compared, because positions change in nearly every frame of a scroll
            // and would flood the list. The empty column left after closing is skipped too, so the
            // last entry is the last real layout.
            if (!now.empty() && ranksOf(now) != ranksOf(layouts.back())) {
                layouts.push_back(now);
                scores.push_back(Score());
            }
        }
    }

    // Declared before scene, which is a reference into it and is initialised from it in the
    // constructor.
    Engine::Runtime runtime;
    Engine::Scene& scene;
    OrvekGames::UI::LeaderboardUI* screen = nullptr;
    LeaderboardLayoutView* view = nullptr;
    int completions = 0;
};

// --- the row

TEST_F(LeaderboardScreen, ARowShowsRankMedalNameAndOnlyThePlayersScoreAndOutline) {
    Engine::SceneNode& node = scene.Instantiate(*view->m_SlotTemplate, &screen->Node());
    auto& row = *node.GetComponent<LeaderboardPlayerSlot>();
    const auto medal = runtime.GetResources().Load<Engine::Sprite>("Sprites/Medals/Gold");
    // The empty medal hides the medal node, and the false flag hides the score although 12 is
    // passed for it.
    row.Initialize({0, -50}, 7, "Momo", {}, {{1, 0, 0, 1}, {0, 1, 0, 1}}, {}, false, 12);
    EXPECT_EQ(row.m_RankTxt->GetText(), "#7");
    EXPECT_EQ(row.Rank(), 7);
    EXPECT_EQ(row.m_PlayerName->GetText(), "Momo");
    EXPECT_FALSE(row.m_Medal->Node().ActiveSelf());
    EXPECT_FALSE(row.m_Score->Node().ActiveSelf());
    EXPECT_FALSE(row.m_Outline->ActiveSelf());
    EXPECT_EQ(row.m_Background->GetColor(), (Engine::Rgba{1, 0, 0, 1}));
    EXPECT_EQ(row.m_RankBackground->GetColor(), (Engine::Rgba{0, 1, 0, 1}));
    EXPECT_EQ(row.AnchoredPosition().y, -50.0f);
    // Refresh replaces rank, colours and medal but leaves the name, which is why the name is
    // checked again afterwards.
    row.Refresh(1, {{0, 0, 1, 1}, {1, 1, 1, 1}}, medal);
    EXPECT_TRUE(row.m_Medal->Node().ActiveSelf());
    EXPECT_EQ(row.m_Medal->GetSprite().Get(), medal.Get());
    EXPECT_TRUE(row.m_RankTxt->Node().ActiveSelf()) << "the medal goes beside the rank, not over it";
    EXPECT_EQ(row.m_RankTxt->GetText(), "#1");
    EXPECT_EQ(row.m_PlayerName->GetText(), "Momo");
    // The same row is initialised a second time, now as the player's, so the score and outline
    // hidden earlier must come back.
    row.Initialize({0, 0}, 3, "Me", {}, {}, {}, true, 42);
    EXPECT_TRUE(row.m_Score->Node().ActiveSelf());
    EXPECT_TRUE(row.m_Outline->ActiveSelf());
    EXPECT_EQ(row.m_Score->GetText(), "42");
    for (const auto& fx : row.m_FXValidation) EXPECT_FALSE(fx->ActiveSelf());
    row.OnValidation();
    for (const auto& fx : row.m_FXValidation) EXPECT_TRUE(fx->ActiveSelf());
}

TEST_F(LeaderboardScreen, ARowStepsDownAtOnceAndGlidesFrameByFrame) {
    screen->Node().SetActive(true);
    Engine::SceneNode& node = scene.Instantiate(*view->m_SlotTemplate, &screen->Node());
    auto& row = *node.GetComponent<LeaderboardPlayerSlot>();
    // With a height of 90 and a margin of 10, one step down is 100, which takes the row from -200
    // to -300.
    node.GetComponent<Engine::RectTransform>()->sizeDelta.y = 90.0f;
    row.SetAnchoredPosition({0, -200});
    row.MoveSlotDown(10.0f);
    EXPECT_EQ(row.AnchoredPosition().y, -300.0f);

    Engine::TimedTask glide = row.StartTask(row.MoveAnchoredPosition({0, -400}, 0.5f));
    EXPECT_EQ(row.AnchoredPosition().y, -300.0f) << "the first frame shows the start";
    int frames = 0;
    float last = -300.0f;
    // The limit of 100 frames keeps a glide that never arrives from hanging the test. Half a
    // second at 60 frames a second should take 30, give or take one.
    while (row.AnchoredPosition().y != -400.0f && frames < 100) {
        Frames(1);
        ++frames;
        EXPECT_LE(row.AnchoredPosition().y, last);
        last = row.AnchoredPosition().y;
    }
    EXPECT_NEAR(frames, 30, 1);
    // With no duration the target is reached inside StartTask itself, so no frame is run before
    // the check.
    row.StartTask(row.MoveAnchoredPosition({0, -10}, 0.0f));
    EXPECT_EQ(row.AnchoredPosition().y, -10.0f) << "no duration, no wait";
    row.StartTask(row.Scale({2, 2, 2}, 0.25f));
    // Twenty frames are a third of a second, longer than the 0.25 s scaling, so the exact end
    // value is expected.
    Frames(20);
    EXPECT_EQ(node.LocalScale().x, 2.0f);
}

TEST_F(LeaderboardScreen, MadeUpNamesShowAtTheAuthoredSizeAndTheWidestNicknameShrinksWhole) {
    screen->Node().SetActive(true);
    Engine::SceneNode& node = scene.Instantiate(*view->m_SlotTemplate, &screen->Node());
    auto& row = *node.GetComponent<LeaderboardPlayerSlot>();
    Engine::Text& label = *row.m_PlayerName;
    const float authored = label.GetFontSize();
    ASSERT_TRUE(view->m_PseudoPool);
    // Goes through the whole name pool, so a name added there that is too wide for the label at
    // its authored size fails here and is named in the message.
    for (const std::string& name : view->m_PseudoPool->_strings) {
        row.Initialize({0, 0}, 5, name, {}, {}, {}, false);
        EXPECT_EQ(label.ShownFontSize(), authored) << name << " would look smaller than its neighbours";
    }
    // Sixteen of the widest letter. The font may shrink to fit, but the shown text must remain
    // complete.
    row.Initialize({0, 0}, 5, "WWWWWWWWWWWWWWWW", {}, {}, {}, true);
    EXPECT_LT(label.ShownFontSize(), authored);
    EXPECT_EQ(label.ShownText(), "WWWWWWWWWWWWWWWW") << "the longest nickname the settings take is not cut";
}

// --- the rank rule

struct RuleCase {
    int32_t stored;
    int32_t score;
    Rule rule;
    // Ranks climbed, as a positive number; the rank reached is stored minus earned.
    int32_t earned;
};

class RankRuleTest : public LeaderboardScreen, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(RankRuleTest, TheClimbDependsOnTheNewScoreOnly) {
    Use(GetParam().rule);
    // The rank is set directly on the view, so the rule is tested without building rows or
    // touching the preferences.
    view->m_PlayerRank = GetParam().stored;
    EXPECT_EQ(view->GetRankEarned(GetParam().score), GetParam().earned);
    EXPECT_EQ(view->GetNextRank(GetParam().score), GetParam().stored - GetParam().earned);
}

// Start rank 1001, steps from 3 to 50, top score 50. A score of 10 is a fifth of the top, and the
// expected values fit an aim a fifth of the way from 1001 to 1, at rank 801.
const Rule kExample{1001, 3, 50, 50};
// The climb is the distance to the aim in either direction, held between the smallest and largest
// step and then cut at rank 1. From 791 the distance to 801 is 10, so 10 are earned; from 802 it
// is 1, raised to 3; from 700 it is 101, lowered to 50. From rank 2 only one rank is left.
INSTANTIATE_TEST_SUITE_P(
    Rule, RankRuleTest,
    ::testing::Values(RuleCase{1001, 10, kExample, 50}, RuleCase{951, 10, kExample, 50},
                      RuleCase{791, 10, kExample, 10}, RuleCase{2, 10, kExample, 1},
                      RuleCase{802, 10, kExample, 3},            // nearer the aim than the smallest step
                      RuleCase{700, 10, kExample, 50},           // better than the aim still climbs
                      RuleCase{1001, 500, kExample, 50},         // past the top score aims at rank 1
                      RuleCase{3, 0, Rule{1000, 5, 50, 50}, 2},  // never past rank 1
                      RuleCase{40, 10, Rule{1000, 0, 0, 50}, 0}),
    [](const auto& info) {
        // GoogleTest needs distinct names within a suite. These use only the stored rank and the
        // score, so two cases that differ in their rule alone would clash.
        return "Rank" + std::to_string(info.param.stored) + "Score" + std::to_string(info.param.score);
    });

// --- whole showings

TEST_F(LeaderboardScreen, TheClimbScrollsRecyclesSettlesAndStoresTheRank) {
    Use(Rule{});
    Store(20);
    Show(10, 20);
    ASSERT_TRUE(screen->Node().ActiveSelf());
    ASSERT_TRUE(view->m_PlayerSlot);
    EXPECT_EQ(view->previousRank, 20);
    EXPECT_EQ(view->newRank, 17);
    const std::set<const LeaderboardPlayerSlot*> rows = [&] {
        std::set<const LeaderboardPlayerSlot*> s;
        for (const auto& r : view->m_Slots) s.insert(r.Get());
        return s;
    }();
    // During a climb the player's row hangs from the view, not from the scrolling column, so it
    // can hold its place while the others pass beneath it.
    EXPECT_EQ(&view->m_PlayerSlot->Node().Parent()->GetComponent<LeaderboardLayoutView>()->Node(), &view->Node())
        << "the player's row rides above the column";
    EXPECT_EQ(view->m_SlotParent->anchoredPosition.y, -140.0f) << "one row step of room at the top";

    std::vector<Layout> layouts;
    std::vector<std::string> scores;
    PlayNoting(layouts, scores);
    ASSERT_EQ(completions, 1);
    // The gap at -280 is the player's place. In each step the rows move down by 140 and the bottom
    // one returns on top with a rank one better than the row it now precedes. Settling gives the
    // player 17, so the rows that held 17 and 18 become 18 and 19 and move below the gap.
    const std::vector<Layout> expected = {
        {{18, 0}, {19, -140}, {21, -420}, {22, -560}},  // built: the player's 20 between 19 and 21
        {{17, 0}, {18, -140}, {19, -280}, {21, -560}},  // step 1: down one, 22 came back on top as 17
        {{16, 0}, {17, -140}, {18, -280}, {19, -420}},  // step 2
        {{15, 0}, {16, -140}, {17, -280}, {18, -420}},  // step 3
        {{15, 0}, {16, -140}, {18, -420}, {19, -560}},  // settled: 17 and below drop a place
        {{14, 140}, {15, 0}, {16, -140}, {18, -420}},   // and the bottom row goes round once more
    };
    ASSERT_EQ(layouts.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(layouts[i].size(), expected[i].size()) << "after step " << i;
        for (size_t j = 0; j < expected[i].size(); ++j) {
            EXPECT_EQ(layouts[i][j].first, expected[i][j].first) << "after step " << i << ", row " << j;
            EXPECT_NEAR(layouts[i][j].second, expected[i][j].second, 0.01f) << "after step " << i << ", row " << j;
        }
    }
    // Of the ten points gained, six are in at the first change and nine at the second, so the
    // count runs quickly at first and slows towards the end.
    EXPECT_EQ(scores[0], "10");
    EXPECT_EQ(scores[1], "16") << "the score counts up along the curve";
    EXPECT_EQ(scores[2], "19");
    EXPECT_EQ(scores[3], "20");
    EXPECT_EQ(runtime.Prefs().GetInt("LeaderboardPlayerRank", 0), 17);
    EXPECT_FALSE(screen->Node().ActiveSelf()) << "the screen hid itself";
    // Closing takes the view back to its empty state: no rows, no player, ranks at -1 and a column
    // of no height. The next showing builds from there.
    EXPECT_TRUE(view->m_Slots.empty());
    EXPECT_FALSE(view->m_PlayerSlot);
    EXPECT_EQ(view->previousRank, -1);
    EXPECT_EQ(view->newRank, -1);
    EXPECT_EQ(view->m_SlotParent->sizeDelta.y, 0.0f);
    (void)rows;
}

TEST_F(LeaderboardScreen, TheClimbReusesItsRowsAndTakesAboutItsPlannedTime) {
    Use(Rule{1000, 3, 3, 100, 5, 2, 10});
    Store(20);
    Show(0, 0);
    std::set<const LeaderboardPlayerSlot*> built;
    // The rows are compared by address, so a row destroyed and replaced by an equal one would be
    // noticed.
    for (const auto& r : view->m_Slots) built.insert(r.Get());
    int frames = 0;
    bool sameRows = true;
    while (completions == 0 && frames < 1200) {
        Frames(1);
        ++frames;
        // The rows are cleared when the board closes, and comparing that empty set with the built
        // one would wrongly report a change.
        if (view->m_Slots.empty()) break;
        std::set<const LeaderboardPlayerSlot*> now;
        for (const auto& r : view->m_Slots) now.insert(r.Get());
        sameRows = sameRows && now == built;
    }
    EXPECT_TRUE(sameRows) << "no row was made or destroyed during the climb";
    EXPECT_EQ(completions, 1);
    // 0.2 grow + 4 scroll + 0.3 + a frame + 0.4 shrink + 0.3 + 2.5 wait, with a frame or two per step.
    EXPECT_NEAR(frames / 60.0, 7.7, 0.25);
}

TEST_F(LeaderboardScreen, TheFirstShowingStartsAtTheStartRankAboveThePlayer) {
    Use(Rule{1000, 3, 3, 100, 6, 3, 10});
    // Nothing was stored, so the showing begins at the rule's start rank. With index 3 the top row
    // is 1000 - 3 = 997.
    Show(0, 5);
    ASSERT_FALSE(view->m_Slots.empty());
    EXPECT_EQ(view->previousRank, 1000);
    EXPECT_EQ(view->m_Slots.front()->Rank(), 997) << "playerSlotIndex ranks above the player";
    EXPECT_EQ(view->m_PlayerSlot->Rank(), 1000);
    EXPECT_EQ(view->m_PlayerSlot->m_PlayerName->GetText(), "Jelly");
    EXPECT_TRUE(view->m_PlayerSlot->m_FlagIcon->GetSprite());
    for (const auto& row : view->m_Slots) {
        EXPECT_FALSE(row->m_PlayerName->GetText().empty());
        EXPECT_TRUE(row->m_FlagIcon->GetSprite());
    }
}

TEST_F(LeaderboardScreen, AtRankOneTheBoardPausesAndClosesWithoutStoring) {
    // A start rank of 1 with nothing stored puts the player at the top already, so there is no
    // climb to play.
    Use(Rule{1, 1, 5, 100, 5, 2, 10});
    Engine::LogCapture log(false);
    Show(3, 9);
    ASSERT_TRUE(view->m_PlayerSlot);
    EXPECT_EQ(view->m_PlayerSlot->Rank(), 1);
    EXPECT_EQ(view->m_Slots.front()->Rank(), 2) << "the player heads the column";
    // In a climb the row is moved out to the view; here it stays a child of the column.
    EXPECT_EQ(view->m_PlayerSlot->Node().Parent(), &view->m_SlotParent->Node()) << "nothing moves";
    // The pause of 1.5 s is 90 frames. The check after 88 catches closing too early, and the one
    // after 92 catches closing too late.
    Frames(88);
    EXPECT_EQ(completions, 0);
    Frames(4);
    EXPECT_EQ(completions, 1) << "after 1.5 s";
    EXPECT_FALSE(runtime.Prefs().HasKey("LeaderboardPlayerRank"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "ShowAsync"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "Hide"));
}

// A damaged save's rank once overflowed the rows' ranks (2147483644 + 4) and the climb's rank - 1.
TEST_F(LeaderboardScreen, AStoredRankOutsideTheBoardIsReadAsItsNearestEndAndSaidSo) {
    struct Case {
        int32_t stored, read;
    };
    // Besides the extremes of the type, 1001 and 0 lie just one outside the board's range of 1 to
    // 1000, so a limit that is off by one fails.
    const Case cases[] = {{INT32_MAX, 1000}, {1001, 1000}, {0, 1}, {-5, 1}, {INT32_MIN, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE("stored " + std::to_string(c.stored));
        Use(Rule{1000, 1, 5, 100, 5, 2, 10});
        Store(c.stored);
        Engine::LogCapture log;
        // Show's callback keeps adding to the counter, so it starts from 0 for each case.
        completions = 0;
        Show(0, 5);
        ASSERT_TRUE(view->m_PlayerSlot);
        EXPECT_EQ(view->previousRank, c.read);
        EXPECT_EQ(view->m_PlayerSlot->Rank(), c.read);
        // Starting from 0 makes the strict comparison below also demand that the first row's rank
        // is at least 1.
        int32_t above = 0;
        for (const auto& row : view->m_Slots) {
            EXPECT_GT(row->Rank(), above) << "ranks count up the column from 1";
            above = row->Rank();
        }
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "LeaderboardPlayerRank " + std::to_string(c.stored) +
                                                                " is outside 1 to 1000; read as " + std::to_string(c.read)));
        // Twenty seconds, well beyond the length of a showing, so the board has closed before the
        // next case changes the rule and shows it again.
        Frames(1200);
        EXPECT_EQ(completions, 1);
        // A climb stores where it settled; at rank 1 nothing moves and nothing is stored.
        if (c.read > 1) {
            EXPECT_LT(runtime.Prefs().GetInt("LeaderboardPlayerRank", 0), c.read);
        }
    }
}

TEST_F(LeaderboardScreen, FromRankTwoTheClimbReachesTheTop) {
    // The rule allows steps of up to 50, but from rank 2 there is only one rank to gain, so the
    // climb is cut to 1.
    Use(Rule{1000, 1, 50, 100, 5, 2, 10});
    Store(2);
    Show(0, 0);
    Frames(600);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(runtime.Prefs().GetInt("LeaderboardPlayerRank", 0), 1);
}

TEST_F(LeaderboardScreen, AClimbLongerThanTheColumnRecyclesDownToRankOne) {
    // A fixed climb of nine ranks with only four other rows, so rows have to come round more than
    // once on the way from 10 to 1.
    Use(Rule{1000, 9, 9, 100, 5, 2, 10});
    Store(10);
    Show(0, 50);
    std::vector<Layout> layouts;
    std::vector<std::string> scores;
    PlayNoting(layouts, scores);
    int32_t best = 1000;
    for (const Layout& l : layouts) {
        // The player's row is not in the layouts, so the 1 found here was carried by one of the
        // other rows during the climb.
        for (const auto& row : l) best = std::min(best, row.first);
    }
    EXPECT_EQ(best, 1) << "ranks count down to 1 and never below";
    EXPECT_EQ(runtime.Prefs().GetInt("LeaderboardPlayerRank", 0), 1);
    EXPECT_EQ(scores.back(), "50");
}

TEST_F(LeaderboardScreen, AClimbOfNoRanksJumpsToTheNewScoreAndKeepsTheRank) {
    // With both steps at 0 no ranks are earned, yet the showing must still run to its callback and
    // leave the stored rank at 30.
    Use(Rule{1000, 0, 0, 100, 5, 2, 10});
    Store(30);
    Show(4, 11);
    const Layout built = Rows();
    std::vector<Layout> layouts;
    std::vector<std::string> scores;
    PlayNoting(layouts, scores);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(runtime.Prefs().GetInt("LeaderboardPlayerRank", 0), 30);
    EXPECT_EQ(layouts.front(), built);
}

TEST_F(LeaderboardScreen, TwoShowingsLayOutTheirColumnsAlike) {
    Use(Rule{1000, 3, 3, 100, 6, 2, 10});
    Store(50);
    Show(0, 1);
    const Layout first = Rows();
    const float parent = view->m_SlotParent->anchoredPosition.y;
    Frames(1200);
    ASSERT_EQ(completions, 1);
    // The first climb stored a better rank when it settled, so 50 is written again to give the
    // second showing the same start.
    Store(50);
    Show(0, 1);
    EXPECT_EQ(Rows(), first);
    EXPECT_EQ(view->m_SlotParent->anchoredPosition.y, parent);
    // Six slots less the player's row, which hangs from the view during a climb, leave five
    // children. Rows left over from the first showing would raise the number.
    EXPECT_EQ(view->m_SlotParent->Node().Children().size(), 5u) << "the first showing's rows are gone";
}

// --- in the game scene

TEST(LeaderboardInTheGame, TheTrophyPlaysTheClimbFromTheLastScoreAndCloses) {
    Engine::Runtime runtime(HeadlessOptions());
    Engine::Scene& scene = runtime.GetScene();
    // The preferences are written before the scene loads, so its objects find them from the start.
    // The stars 3 and 2 add up to the new score of 5, and OldScore holds the 2 the count should
    // start from.
    runtime.Prefs().SetString("CountryName", "France");
    runtime.Prefs().SetString("PlayerData", R"({"coins":0,"stars":[3,2]})");
    runtime.Prefs().SetInt("OldScore", 2);
    ASSERT_TRUE(scene.Load("Scenes/Game"));
    for (int i = 0; i < 2; ++i) runtime.Frame(1.0 / 60.0);
    auto* ui = scene.FindComponentOfType<OrvekGames::UI::GloobMainUI>(true);
    ASSERT_NE(ui, nullptr);
    ASSERT_TRUE(ui->leaderboardUI);
    EXPECT_FALSE(ui->leaderboardUI->Node().ActiveInHierarchy());
    ui->startUI->leaderboardButton->Press();
    runtime.Frame(1.0 / 60.0);
    auto* board = static_cast<OrvekGames::UI::LeaderboardUI*>(ui->leaderboardUI.Get());
    ASSERT_TRUE(board->Node().ActiveInHierarchy());
    ASSERT_TRUE(board->leaderboard->m_PlayerSlot);
    EXPECT_EQ(board->leaderboard->m_PlayerSlot->m_Score->GetText(), "2") << "from the last showing's score";
    // The new score is already stored one frame after the press, while the board is still open, so
    // the next showing would start from 5.
    EXPECT_EQ(runtime.Prefs().GetInt("OldScore", 0), 5);
    // Allows up to ten seconds of play but stops as soon as the board has closed.
    for (int i = 0; i < 60 * 10 && board->Node().ActiveInHierarchy(); ++i) runtime.Frame(1.0 / 60.0);
    EXPECT_FALSE(board->Node().ActiveInHierarchy());
    // The large fallback makes a missing key fail the check, so this also proves that a rank was
    // stored.
    EXPECT_LT(runtime.Prefs().GetInt("LeaderboardPlayerRank", 100000), 1000);
    EXPECT_TRUE(ui->startUI->Node().ActiveInHierarchy());
}

}  // namespace
