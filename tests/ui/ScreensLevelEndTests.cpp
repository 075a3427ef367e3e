// The level-end screens: the victory tally's schedule (counts, star fills one by one, coins, continue)
// for rooms with fewer, equal and more stars than slots, the continue and play-again buttons, and the
// short number format.

#include "ScreensFixture.h"

#include <map>

#include "support/CaseNames.h"
#include "ui/ExtensionsUI.h"

namespace ScreensTest {
namespace {

// Steps the victory screen in fixed frames of 0.05 s and turns what its labels, star images and
// continue button show into a map from element name to the second it first moved. RunTally fills
// that map and ExpectAt compares one entry with the expected schedule; an element that never moved
// has no entry, so its absence is tested with count. The other tests press buttons or read state
// afterwards, and a table of values pins the short number text.
constexpr double kStep = 0.05;

class VictoryTest : public ScreensFixture {
protected:
    /// Opens the victory screen and runs it for `seconds`, noting when each counter and star first moves
    /// (seconds after Open; a tween's first visible change comes one frame after it starts).
    std::map<std::string, double> RunTally(int maxStars, int stars, double seconds = 2.5) {
        Build();
        levelData.maxStars = maxStars;
        levelResult = {};
        levelResult.win = true;
        // The counters get non-zero targets, because movement is recognised by a text other than
        // "0"; a target of 0 would leave no entry.
        levelResult.gameTime = 100;
        levelResult.rescued = 100;
        levelResult.killedEnemies = 100;
        levelResult.coins = 100;
        levelResult.stars = stars;
        const double opened = runtime.Clock().TimeExact();
        victory->Open(levelResult, levelData, playerData, [this] { ++nextLevel; });
        std::map<std::string, double> firstMoved;
        // Keeps only the first sighting of a name and takes off one frame for the tween's late
        // start: a label first seen changed 0.25 s after Open is stored as 0.2.
        auto note = [&](const std::string& what, bool moved, double lag = kStep) {
            if (moved && !firstMoved.count(what)) firstMoved[what] = runtime.Clock().TimeExact() - opened - lag;
        };
        for (int frame = 0; frame < static_cast<int>(seconds / kStep); ++frame) {
            Frame(1, kStep);
            note("time", victory->topText->GetText() != "0");
            note("rescued", victory->midText->GetText() != "0");
            note("enemies", victory->lowerText->GetText() != "0");
            note("coins", victory->coinsValueText->GetText() != "0");
            for (size_t i = 0; i < victory->starsDatas.size(); ++i) {
                note("star" + std::to_string(i), victory->starsDatas[i].image->GetFillAmount() > 0.0f);
            }
            // The button is switched on rather than tweened, so no frame is taken off.
            note("continue", victory->continueBtn->Node().ActiveSelf(), 0.0);
        }
        return firstMoved;
    }

    // A missing entry ends this helper before the iterator is read, though the calling test goes
    // on. The tolerance is one frame plus a rounding margin, so 0.8 accepts 0.75 to 0.85.
    static void ExpectAt(const std::map<std::string, double>& moved, const std::string& what, double at) {
        auto found = moved.find(what);
        ASSERT_NE(found, moved.end()) << what << " never moved";
        EXPECT_NEAR(found->second, at, kStep + 1e-6) << what;
    }

    int nextLevel = 0;
};

TEST_F(VictoryTest, TwoOfThreeSlotsFillTwoTenthsApartThenCoinsThenContinue) {
    const auto moved = RunTally(2, 2);
    EXPECT_TRUE(victory->starsDatas[0].content->ActiveSelf());
    EXPECT_TRUE(victory->starsDatas[1].content->ActiveSelf());
    EXPECT_FALSE(victory->starsDatas[2].content->ActiveSelf()) << "the room has only two stars";
    // Starts come 0.2 s apart through three counters and two stars, so the coins begin at 1.0 +
    // 0.2. Continue waits 0.5 s more.
    ExpectAt(moved, "time", 0.2);
    ExpectAt(moved, "rescued", 0.4);
    ExpectAt(moved, "enemies", 0.6);
    ExpectAt(moved, "star0", 0.8);
    ExpectAt(moved, "star1", 1.0);
    EXPECT_FALSE(moved.count("star2"));
    ExpectAt(moved, "coins", 1.2);
    ExpectAt(moved, "continue", 1.7);
    EXPECT_EQ(victory->coinsValueText->GetText(), "100");
    EXPECT_FLOAT_EQ(victory->starsDatas[1].image->GetFillAmount(), 1.0f);
}

TEST_F(VictoryTest, MoreStarsThanSlotsFillEverySlotAndTheCoinsFollowTheLast) {
    const auto moved = RunTally(3, 5);
    ExpectAt(moved, "star0", 0.8);
    ExpectAt(moved, "star1", 1.0);
    ExpectAt(moved, "star2", 1.2);
    // Three slots give 0.8 + 3 * 0.2 = 1.4; counting all five stars would put the coins at 1.8.
    ExpectAt(moved, "coins", 1.4);
    ExpectAt(moved, "continue", 1.9);
}

TEST_F(VictoryTest, WithoutStarsTheCoinsCountAtPointEightAndContinueShowsAtOnePointThree) {
    const auto moved = RunTally(3, 0);
    for (const char* star : {"star0", "star1", "star2"}) EXPECT_FALSE(moved.count(star)) << star;
    ExpectAt(moved, "coins", 0.8);
    ExpectAt(moved, "continue", 1.3);
}

TEST_F(VictoryTest, ContinueCallsTheNextLevelThenHidesTheScreenWithCountersAtZero) {
    RunTally(3, 1);
    bool shownWhenCalled = false;
    // Swapped in after RunTally, whose Open brings its own handler. It records visibility during
    // the call, so a screen that hid first would fail.
    victory->onNextLevel = [&] { shownWhenCalled = Shown(victory); };
    victory->continueBtn->Press();
    EXPECT_TRUE(shownWhenCalled);
    EXPECT_FALSE(Shown(victory));
    for (auto* label : {&victory->topText, &victory->midText, &victory->lowerText, &victory->coinsValueText}) {
        EXPECT_EQ((*label)->GetText(), "0");
    }
}

TEST_F(VictoryTest, TheTallyLeavesTheProfileAlone) {
    playerData.coins = 40;
    RunTally(3, 3);
    EXPECT_EQ(playerData.coins, 40);
}

TEST_F(VictoryTest, ReopenedTheContinueButtonHidesAgainUntilTheEnd) {
    RunTally(3, 0);
    // The first tally has already shown the button at 1.3 s. No frame runs before the check, so
    // Open itself has to hide it.
    victory->Open(levelResult, levelData, playerData, [] {});
    EXPECT_FALSE(victory->continueBtn->Node().ActiveSelf());
}

TEST_F(ScreensFixture, TheDefeatButtonLeadsOnAndCloses) {
    Build();
    int next = 0;
    lost->Open([&] { ++next; });
    EXPECT_TRUE(Shown(lost));
    lost->checkpointBtn->Press();
    EXPECT_EQ(next, 1);
    EXPECT_FALSE(Shown(lost));
}

struct KmCase {
    int32_t value;
    const char* text;
};

class ToStringKMTest : public ::testing::TestWithParam<KmCase> {};

TEST_P(ToStringKMTest, FormatsThousandsAndMillionsWithOneDecimal) {
    EXPECT_EQ(OrvekGames::UI::ExtensionsUI::ToStringKM(GetParam().value), GetParam().text);
}

// 1250 is exactly 1.25 thousand and rounds up to 1.3. 999999 reads 1000.0k because the suffix goes
// by the value before rounding.
INSTANTIATE_TEST_SUITE_P(Values, ToStringKMTest,
                         ::testing::Values(KmCase{999, "999"}, KmCase{1000, "1.0k"}, KmCase{1500, "1.5k"},
                                           KmCase{1250, "1.3k"}, KmCase{999999, "1000.0k"},
                                           KmCase{1000000, "1.0m"}, KmCase{2345678, "2.3m"}, KmCase{-5, "-5"},
                                           KmCase{0, "0"}),
                         [](const auto& info) { return "Reads" + TestSupport::CaseName(info.param.text); });

}  // namespace
}  // namespace ScreensTest
