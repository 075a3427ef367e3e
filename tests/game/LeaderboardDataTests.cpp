// The leaderboard's data and helpers: rank ranges, medals and colours by rank, the name and flag draws,
// every easing curve against its formula and every slope against a finite difference, and the list
// helpers with their refusals.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "leaderboard/CalculationEasing.h"
#include "leaderboard/ExtensionMethodsList.h"
#include "leaderboard/LeaderboardAnimationData.h"
#include "leaderboard/LeaderboardData.h"
#include "leaderboard/LeaderboardRankData.h"
#include "leaderboard/PseudoPool.h"
#include "leaderboard/RandomizeFlag.h"
#include "leaderboard/RandomizePseudo.h"
#include "platform/core/Runtime.h"
#include "platform/device/LogCapture.h"
#include "platform/device/Random.h"
#include "platform/reflect/Resources.h"
#include "support/CaseNames.h"

namespace {

using namespace Zandro::Meta;
using Zandro::Pattern::Random::FlagPool;
using Zandro::Pattern::Random::PseudoPool;
using Zandro::Pattern::Random::RandomizeFlag;
using Zandro::Pattern::Random::RandomizePseudo;
using Zandro::Utils::ExtensionMethodsList;
using Zandro::Utils::Ease::CalculationEasing;
using Zandro::Utils::Ease::Ease;

// --- ranks, medals, colours

struct RangeCase {
    // Written as {x, y}, where x itself is outside the range and y is inside.
    RankRange range;
    int32_t rank;
    bool holds;
};

class RankRangeTest : public ::testing::TestWithParam<RangeCase> {};

// Leaving out the lower bound lets neighbouring ranges share a number: {0, 1} and {1, 3} meet
// without both claiming rank 1. It also makes {3, 3} an empty range, which does not hold even rank
// 3.
TEST_P(RankRangeTest, TheLowerBoundIsLeftOutAndTheUpperKept) {
    EXPECT_EQ(GetParam().range.Holds(GetParam().rank), GetParam().holds);
}

INSTANTIATE_TEST_SUITE_P(Ranges, RankRangeTest,
                         ::testing::Values(RangeCase{{0, 1}, 1, true}, RangeCase{{0, 1}, 0, false},
                                           RangeCase{{0, 1}, 2, false}, RangeCase{{1, 3}, 1, false},
                                           RangeCase{{1, 3}, 2, true}, RangeCase{{1, 3}, 3, true},
                                           RangeCase{{1, 3}, 4, false}, RangeCase{{3, 3}, 3, false}),
                         [](const auto& info) {
                             // The range has to be part of the name because the same rank is tried
                             // against several ranges, and gtest needs each name to be unique.
                             const RangeCase& c = info.param;
                             return "Rank" + std::to_string(c.rank) + "In" + std::to_string(c.range.x) + "To" +
                                    std::to_string(c.range.y);
                         });

Engine::Asset<Engine::Sprite> Picture(Engine::Runtime& runtime, const char* path) {
    return runtime.GetResources().Load<Engine::Sprite>(path);
}

// The entries overlap on purpose, so their order decides. The wide one covers ranks 1 to 10 but
// stands last, so it is reached only from rank 4 on; moved to the front it would take every medal.
TEST(LeaderboardMedals, TheFirstMatchingEntryGivesTheMedal) {
    // A headless runtime is needed just to load real pictures. It is created before the data that
    // holds the handles, so it also outlives them.
    Engine::RuntimeOptions options;
    options.headless = true;
    options.assetsRoot = JELLY_ASSETS_DIR;
    Engine::Runtime runtime(options);
    LeaderboardData data;
    // Three different pictures, so that comparing pointers tells which entry was chosen.
    const auto gold = Picture(runtime, "Icons/trophy"), silver = Picture(runtime, "Icons/star"),
               wide = Picture(runtime, "Icons/heart");
    data.leaderboardMedalDatas = {{{{0, 1}}, gold}, {{{1, 3}}, silver}, {{{0, 10}}, wide}};
    EXPECT_EQ(data.GetMedalByRank(1).Get(), gold.Get());
    EXPECT_EQ(data.GetMedalByRank(2).Get(), silver.Get());
    EXPECT_EQ(data.GetMedalByRank(3).Get(), silver.Get());
    EXPECT_EQ(data.GetMedalByRank(4).Get(), wide.Get());
    // 11 lies above the widest range and 0 is its left-out lower bound, so both give an empty
    // handle.
    EXPECT_FALSE(data.GetMedalByRank(11));
    EXPECT_FALSE(data.GetMedalByRank(0));
}

TEST(LeaderboardColours, ByRankForThePlayerOrTheOthersAndClearWhenUncovered) {
    LeaderboardRankData rule;
    // The four colours of this entry all differ, so returning the player's colour for another row,
    // or the rank's colour for the row's, would fail.
    LeaderboardRankColorData top{{{0, 3}}, {1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}};
    LeaderboardRankColorData overlap{{{1, 5}}, {0.5f, 0.5f, 0.5f, 1}, {0.2f, 0.2f, 0.2f, 1}, {0, 0, 0, 1}, {1, 1, 1, 1}};
    rule.colorDatas = {top, overlap};
    const LeaderboardBackgroundColors other = rule.GetBackgroundColorsByRank(2, false);
    EXPECT_EQ(other.backgroundColor, top.backgroundColor) << "rank 2 is in both; the first entry wins";
    EXPECT_EQ(other.rankBackgroundColor, top.rankBackgroundColor);
    const LeaderboardBackgroundColors player = rule.GetBackgroundColorsByRank(2, true);
    EXPECT_EQ(player.backgroundColor, top.playerBackgroundColor);
    EXPECT_EQ(player.rankBackgroundColor, top.playerRankBackgroundColor);
    // Rank 4 is past the end of the first entry (3) and only the second, up to 5, covers it. Rank
    // 6 is beyond both and gets colours with zero alpha.
    EXPECT_EQ(rule.GetBackgroundColorsByRank(4, false).backgroundColor, overlap.backgroundColor);
    const LeaderboardBackgroundColors none = rule.GetBackgroundColorsByRank(6, true);
    EXPECT_EQ(none.backgroundColor, (Engine::Rgba{0, 0, 0, 0}));
    EXPECT_EQ(none.rankBackgroundColor, (Engine::Rgba{0, 0, 0, 0}));
}

TEST(LeaderboardTimings, TheWaitInWholeMilliseconds) {
    LeaderboardAnimationData timings;
    // Also pins the default wait of 2.5 s.
    EXPECT_EQ(timings.WaitingTimeInMilliSeconds(), 2500);
    timings.waitingTime = 0.75f;
    EXPECT_EQ(timings.WaitingTimeInMilliSeconds(), 750);
    timings.waitingTime = 0.0f;
    EXPECT_EQ(timings.WaitingTimeInMilliSeconds(), 0);
}

// --- names and flags

TEST(PseudoNames, BoundsAreStrictAndCountCharactersNotBytes) {
    Engine::Random random(7);
    PseudoPool pool;
    // The lengths are 2, 3, 4, 5 and 6 characters. Counted in UTF-8 bytes, Bär would have 4 and
    // Ñoño 6, so a byte count would pick the wrong name in the draw between 3 and 5.
    pool._strings = {"ab", "Bär", "Ñoño", "Kiwi5", "Banana"};
    std::set<std::string> drawn;
    for (int i = 0; i < 200; ++i) drawn.insert(pool.GetRandomString(random, 3, 5));
    EXPECT_EQ(drawn, (std::set<std::string>{"Ñoño"})) << "only four characters lie strictly between 3 and 5";
    drawn.clear();
    // The defaults are a minimum of 1 and a maximum of -1, which stands for no upper limit. As the
    // minimum is strict too, names of a single character are left out.
    for (int i = 0; i < 200; ++i) drawn.insert(pool.GetRandomString(random));
    EXPECT_EQ(drawn.size(), 5u) << "the defaults take every name of two characters or more";
    EXPECT_EQ(PseudoPool::CharacterCount("Bär"), 3);
    // Ten Greek letters of two bytes each.
    EXPECT_EQ(PseudoPool::CharacterCount("Χαρούμενος"), 10);
}

TEST(PseudoNames, NoNameFitsOrTheBoundsAreCrossed) {
    Engine::Random random(1);
    PseudoPool pool;
    // Names of one character fail the strict default minimum of 1, so nothing is left to draw
    // from.
    pool._strings = {"a", "b", "c"};
    // The capture has to exist before the calls whose warnings it is asked about.
    Engine::LogCapture log;
    EXPECT_EQ(pool.GetRandomString(random), "");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "No string selection found with min:1 max:-1 return empty"));
    pool._strings = {"Gelato", "Keks"};
    // Crossed bounds have a warning of their own, distinct from the one for bounds that simply
    // match no name.
    EXPECT_EQ(pool.GetRandomString(random, 5, 3), "");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Error string size asked with min:5 max:3 return empty"));
}

TEST(PseudoNames, MissingOrEmptyPoolsGiveTheEmptyName) {
    Engine::Random random(3);
    PseudoPool empty, one, other;
    one._strings = {"Momo"};
    other._strings = {"Tutu"};
    // The casts choose between the overload for one pool and the one for a list of pools; a bare
    // nullptr would fit both and not compile.
    EXPECT_EQ(RandomizePseudo::GetRandomPseudo(random, static_cast<const PseudoPool*>(nullptr)), "");
    EXPECT_EQ(RandomizePseudo::GetRandomPseudo(random, &empty), "");
    EXPECT_EQ(RandomizePseudo::GetRandomPseudo(random, static_cast<const std::vector<const PseudoPool*>*>(nullptr)), "");
    const std::vector<const PseudoPool*> none;
    EXPECT_EQ(RandomizePseudo::GetRandomPseudo(random, &none), "");
    const std::vector<const PseudoPool*> pools{&one, &other};
    // Each pool holds a single name, so seeing both names proves that both pools are drawn from.
    std::set<std::string> drawn;
    for (int i = 0; i < 100; ++i) drawn.insert(RandomizePseudo::GetRandomPseudo(random, &pools));
    EXPECT_EQ(drawn, (std::set<std::string>{"Momo", "Tutu"})) << "either pool may be drawn";
}

class GamePools : public ::testing::Test {
protected:
    GamePools() : runtime(Options()) {}
    // Static, because it is called in the constructor's initialiser list, before the fixture's
    // members exist.
    static Engine::RuntimeOptions Options() {
        Engine::RuntimeOptions options;
        options.headless = true;
        options.assetsRoot = JELLY_ASSETS_DIR;
        return options;
    }
    Engine::Runtime runtime;
};

TEST_F(GamePools, TheNamePoolHasHundredsOfDistinctNamesThatFitARow) {
    auto pool = runtime.GetResources().Load<PseudoPool>("Configs/Leaderboard/PseudoPool");
    // Stops the test here if the asset is missing, since the lines below dereference the handle.
    ASSERT_TRUE(pool);
    EXPECT_GE(pool->_strings.size(), 300u);
    std::set<std::string> unique(pool->_strings.begin(), pool->_strings.end());
    // A set drops duplicates, so equal sizes mean that no name occurs twice.
    EXPECT_EQ(unique.size(), pool->_strings.size());
    for (const std::string& name : pool->_strings) {
        EXPECT_GE(PseudoPool::CharacterCount(name), 3) << name;
        EXPECT_LE(PseudoPool::CharacterCount(name), 16) << name;
    }
    // A board of eight rows mostly shows eight different names.
    std::set<std::string> board;
    for (int i = 0; i < 8; ++i) board.insert(RandomizePseudo::GetRandomPseudo(runtime.GetRandom(), pool.Get()));
    // The draws are independent, so a repeat can happen: with 300 names, the 28 pairs among eight
    // rows give a chance of roughly 9 percent. One repeat is allowed for that reason.
    EXPECT_GE(board.size(), 7u);
}

TEST_F(GamePools, FlagsAreDrawnFromThePoolAndNoneFromNothing) {
    auto pool = runtime.GetResources().Load<FlagPool>("Configs/Leaderboard/FlagPool");
    ASSERT_TRUE(pool);
    ASSERT_GE(pool->flags.size(), 20u);
    // Collects sprite addresses, which counts on repeated loads of the same flag giving the same
    // sprite.
    std::set<const Engine::Sprite*> drawn;
    for (int i = 0; i < 200; ++i) {
        auto flag = RandomizeFlag::GetRandomFlagSprite(runtime.GetRandom(), runtime.GetResources(), pool.Get());
        ASSERT_TRUE(flag);
        drawn.insert(flag.Get());
    }
    // Half the pool is a loose bound that random draws can meet without reaching every flag.
    EXPECT_GE(drawn.size(), pool->flags.size() / 2);
    FlagPool empty;
    // An empty pool and no pool at all both give an empty handle, the same answer as for a picture
    // that cannot load.
    EXPECT_FALSE(RandomizeFlag::GetRandomFlagSprite(runtime.GetRandom(), runtime.GetResources(), &empty));
    EXPECT_FALSE(RandomizeFlag::GetRandomFlagSprite(runtime.GetRandom(), runtime.GetResources(), nullptr));
    FlagPool missing;
    missing.flags = {"Flags/Nowhere Land"};
    EXPECT_FALSE(RandomizeFlag::GetRandomFlagSprite(runtime.GetRandom(), runtime.GetResources(), &missing))
        << "a picture that cannot load leaves the row without a flag";
}

// --- easing

struct EaseCase {
    Ease ease;
    // Expected values at times 0, 0.5, 1 and 0.3. The last is needed because many of the in-out
    // curves share 0.5 at the middle: at 0.3 the quadratic one gives 0.18 and the cubic one 0.108.
    float at0, atHalf, at1, at03;  // eased from 0 to 1
};

const EaseCase kEases[] = {
    {Ease::EaseInQuad, 0, 0.25, 1, 0.09},
    {Ease::EaseOutQuad, 0, 0.75, 1, 0.51},
    {Ease::EaseInOutQuad, 0, 0.5, 1, 0.18},
    {Ease::EaseInCubic, 0, 0.125, 1, 0.027},
    {Ease::EaseOutCubic, 0, 0.875, 1, 0.657},
    {Ease::EaseInOutCubic, 0, 0.5, 1, 0.108},
    {Ease::EaseInQuart, 0, 0.0625, 1, 0.0081},
    {Ease::EaseOutQuart, 0, 0.9375, 1, 0.7599},
    {Ease::EaseInOutQuart, 0, 0.5, 1, 0.0648},
    {Ease::EaseInQuint, 0, 0.03125, 1, 0.00243},
    {Ease::EaseOutQuint, 0, 0.96875, 1, 0.83193},
    {Ease::EaseInOutQuint, 0, 0.5, 1, 0.03888},
    {Ease::EaseInSine, 0, 0.2928932, 1, 0.1089935},
    {Ease::EaseOutSine, 0, 0.7071068, 1, 0.4539905},
    {Ease::EaseInOutSine, 0, 0.5, 1, 0.2061074},
    {Ease::EaseInExpo, 0.0009765625, 0.03125, 1, 0.0078125},
    {Ease::EaseOutExpo, 0, 0.96875, 0.9990234, 0.875},
    {Ease::EaseInOutExpo, 0.0004882812, 0.5, 0.9995117, 0.03125},
    {Ease::EaseInCirc, 0, 0.1339746, 1, 0.0460608},
    {Ease::EaseOutCirc, 0, 0.8660254, 1, 0.7141428},
    {Ease::EaseInOutCirc, 0, 0.5, 1, 0.1},
    {Ease::Linear, 0, 0.5, 1, 0.3},
    {Ease::Spring, 0, 1.051016, 1, 0.7614199},
    {Ease::EaseInBounce, 0, 0.234375, 1, 0.069375},
    {Ease::EaseOutBounce, 0, 0.765625, 1, 0.680625},
    {Ease::EaseInOutBounce, 0, 0.5, 1, 0.045},
    {Ease::EaseInBack, 0, -0.0876975, 1, -0.08019954},
    {Ease::EaseOutBack, 0, 1.087697, 1, 0.9071323},
    {Ease::EaseInOutBack, 0, 0.5, 1, -0.07883348},
    {Ease::EaseInElastic, 0, -0.015625, 1, -0.00390625},
    {Ease::EaseOutElastic, 0, 1.015625, 1, 0.875},
    {Ease::EaseInOutElastic, 0, 0.5, 1, 0.02393889},
};

class EasingTest : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EasingTest, MatchesItsFormula) {
    const auto f = CalculationEasing::GetEasingFunction(GetParam().ease);
    // Tight enough to tell the curves apart, yet wide enough for float rounding and the rounded
    // decimals of the table.
    const float tolerance = 2e-5f;
    EXPECT_NEAR(f(0, 1, 0.0f), GetParam().at0, tolerance);
    EXPECT_NEAR(f(0, 1, 0.5f), GetParam().atHalf, tolerance);
    EXPECT_NEAR(f(0, 1, 1.0f), GetParam().at1, tolerance);
    // The check that follows runs from 10 down to 4, so it covers a falling range as well: the
    // quadratic ease-in at 0.3 gives 10 - 6 * 0.09 = 9.46.
    EXPECT_NEAR(f(0, 1, 0.3f), GetParam().at03, tolerance);
    // Between other ends the curve scales and shifts.
    EXPECT_NEAR(f(10, 4, 0.3f), 10.0f - 6.0f * GetParam().at03, 2e-4f);
}

// Compares the derivative with a central difference of the curve itself, so a curve and its slope
// have to be changed together. Running from 2 to 5 also checks that the slope is scaled by the
// span of 3.
TEST_P(EasingTest, ItsSlopeMatchesAFiniteDifference) {
    const auto f = CalculationEasing::GetEasingFunction(GetParam().ease);
    const auto d = CalculationEasing::GetEasingFunctionDerivative(GetParam().ease);
    // Away from the joins of the piecewise curves (0.5, and the bounces' arcs).
    for (float v : {0.11f, 0.23f, 0.31f, 0.44f, 0.58f, 0.69f, 0.83f, 0.94f}) {
        // A much smaller step would drown in float rounding, since the difference of two values
        // between 2 and 5 is divided by 2h.
        const float h = 1e-3f;
        const float numeric = (f(2, 5, v + h) - f(2, 5, v - h)) / (2 * h);
        // The relative part suits steep stretches; the fixed part keeps the check usable where the
        // slope is close to zero.
        EXPECT_NEAR(d(2, 5, v), numeric, 0.02f * std::abs(numeric) + 0.02f) << "at " << v;
    }
}

// Each row of the table runs both tests, named by the number of its enum value, so a curve may
// appear only once in the table.
INSTANTIATE_TEST_SUITE_P(Every, EasingTest, ::testing::ValuesIn(kEases),
                         [](const auto& info) { return "Ease" + std::to_string(static_cast<int>(info.param.ease)); });

TEST(Easing, TheScoreCurveIsTwoVMinusVSquaredAndUnknownNamesRunStraight) {
    const auto f = CalculationEasing::GetEasingFunction(Ease::EaseOutQuad);
    // At 0.5 this is 1 - 0.25 = 0.75, the same value as in the table.
    for (float v : {0.0f, 0.2f, 0.5f, 0.9f, 1.0f}) EXPECT_NEAR(f(0, 1, v), 2 * v - v * v, 1e-6f);
    // A value outside the enum gets the linear function and not a null pointer, so the result can
    // be called without a check.
    EXPECT_EQ(CalculationEasing::GetEasingFunction(static_cast<Ease>(99)), &CalculationEasing::Linear);
    EXPECT_NEAR(CalculationEasing::NATURAL_LOG_OF_2, std::log(2.0f), 1e-7f);
}

// --- list helpers

using Letters = std::vector<char>;

struct ShiftCase {
    int32_t offset;
    Letters expected;
};

class ShiftTest : public ::testing::TestWithParam<ShiftCase> {};

// A positive offset moves elements towards the end, and those pushed off come back at the front:
// by 1, abcd becomes dabc.
TEST_P(ShiftTest, RotatesByTheOffset) {
    Letters list{'a', 'b', 'c', 'd'};
    ExtensionMethodsList::Shift(&list, GetParam().offset);
    EXPECT_EQ(list, GetParam().expected);
}

// With four elements, 3 forward equals 1 back and 3 back equals 1 forward, so those pairs share
// their expected lists.
INSTANTIATE_TEST_SUITE_P(Offsets, ShiftTest,
                         ::testing::Values(ShiftCase{1, {'d', 'a', 'b', 'c'}}, ShiftCase{-1, {'b', 'c', 'd', 'a'}},
                                           ShiftCase{3, {'b', 'c', 'd', 'a'}}, ShiftCase{-3, {'d', 'a', 'b', 'c'}},
                                           ShiftCase{0, {'a', 'b', 'c', 'd'}}),
                         [](const auto& info) {
                             const int32_t offset = info.param.offset;
                             // The direction is written as a word because gtest names cannot
                             // contain a minus: -3 becomes Back3.
                             return (offset < 0 ? "Back" : "On") + std::to_string(offset < 0 ? -offset : offset);
                         });

TEST(ListHelpers, RefusalsAreLoggedAndLeaveTheListAlone) {
    Engine::LogCapture log;
    Letters list{'a', 'b', 'c', 'd'};
    // An offset as large as the list is refused, even though a full turn would change nothing. The
    // largest offset allowed for four elements is 3 either way.
    ExtensionMethodsList::Shift(&list, 4);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Can't shift, the list does not have enough elements"));
    ExtensionMethodsList::Shift(&list, -5);
    ExtensionMethodsList::Swap(&list, 1, 4);
    // Index 4 is the first one past the end of four elements, and it is reported with the list's
    // size.
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Can't swap indexes, the list is out of range : 4 > 4"));
    ExtensionMethodsList::Swap(&list, -1, 2);
    // One comparison covers the four refused calls above, two shifts and two swaps.
    EXPECT_EQ(list, (Letters{'a', 'b', 'c', 'd'}));
    // The element type has to be spelled out, since it cannot be deduced from nullptr.
    ExtensionMethodsList::Swap<char>(nullptr, 0, 1);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Can't swap indexes, the list is null"));
    ExtensionMethodsList::Shift<char>(nullptr, 1);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Can't shift, the list is null"));
    Engine::Random random(5);
    ExtensionMethodsList::Shuffle<char>(nullptr, random);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Can't shuffle, the list is null"));
    // A valid swap of the first and last elements, to show that the helper still works after its
    // refusals.
    ExtensionMethodsList::Swap(&list, 0, 3);
    EXPECT_EQ(list, (Letters{'d', 'b', 'c', 'a'}));
}

TEST(ListHelpers, ShuffleAndDrawsKeepEveryElement) {
    Engine::Random random(11);
    Letters list{'a', 'b', 'c', 'd', 'e', 'f'};
    std::set<Letters> orders;
    for (int i = 0; i < 30; ++i) {
        Letters shuffled = list;
        ExtensionMethodsList::Shuffle(&shuffled, random);
        Letters sorted = shuffled;
        std::sort(sorted.begin(), sorted.end());
        // Sorting undoes the shuffle, so equality means that no element was lost, added or
        // doubled.
        EXPECT_EQ(sorted, list);
        orders.insert(shuffled);
    }
    // Six letters have 720 orders, so 30 shuffles seldom repeat one; more than 20 different orders
    // leaves ample room.
    EXPECT_GT(orders.size(), 20u);
    // An empty list gives the type's default value, here 0, so a caller cannot tell it from a
    // drawn 0.
    EXPECT_EQ(ExtensionMethodsList::GetRandomValue(std::vector<int>{}, random), 0);
    // Asking for more values than the list has gives an empty optional and not a shorter list.
    EXPECT_FALSE(ExtensionMethodsList::GetDistinctRandomValues(Letters{'a', 'b', 'c'}, 4, random));
    // Distinct refers to positions, not values: both a's may be drawn, but neither of them twice.
    const Letters twice{'a', 'a', 'b'};
    const std::optional<Letters> all = ExtensionMethodsList::GetDistinctRandomValues(twice, 3, random);
    ASSERT_TRUE(all);
    Letters sorted = *all;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, twice) << "equal elements are drawn once each";
}

struct ContainsCase {
    Letters source, values;
    bool expected;
};

class ContainsAllTest : public ::testing::TestWithParam<ContainsCase> {};

// Repeats count: two a's are found in aab but not in ab. Asking for no values at all is true.
TEST_P(ContainsAllTest, EveryValueAsManyTimesAsAsked) {
    EXPECT_EQ(ExtensionMethodsList::ContainsAll(GetParam().source, GetParam().values), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ContainsAllTest,
                         ::testing::Values(ContainsCase{{'a', 'b', 'c'}, {'c', 'a'}, true},
                                           ContainsCase{{'a', 'b'}, {}, true},
                                           ContainsCase{{'a', 'b'}, {'a', 'a'}, false},
                                           ContainsCase{{'a', 'a', 'b'}, {'a', 'a'}, true},
                                           ContainsCase{{}, {'x'}, false}),
                         [](const auto& info) {
                             // An empty list is written as Nothing so that the name stays
                             // readable, as in xInNothing.
                             const auto letters = [](const Letters& l) { return l.empty() ? std::string("Nothing") : std::string(l.begin(), l.end()); };
                             return letters(info.param.values) + "In" + letters(info.param.source);
                         });

TEST(ListHelpers, SwapRangeExchangesTwoBlocksOrRefuses) {
    Letters list{'a', 'b', 'c', 'd', 'e', 'f', 'g'};
    // Both ends of a block are included, so this swaps ab (0 to 1) with efg (4 to 6). The blocks
    // differ in length, and cd between them moves one place to the right.
    ExtensionMethodsList::SwapRange(&list, 0, 1, 4, 6);
    EXPECT_EQ(list, (Letters{'e', 'f', 'g', 'c', 'd', 'a', 'b'}));
    // The block named first may lie behind the other: ab at the end changes places with the single
    // e at the front.
    ExtensionMethodsList::SwapRange(&list, 5, 6, 0, 0);
    EXPECT_EQ(list, (Letters{'a', 'b', 'f', 'g', 'c', 'd', 'e'})) << "blocks of different lengths";
    Engine::LogCapture log;
    const Letters before = list;
    // The last valid index is 6, so a block ending at 7 is refused as a whole and nothing is
    // moved.
    ExtensionMethodsList::SwapRange(&list, 0, 1, 2, 7);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Can't swap index range, the list is out of range : 7 > 7"));
    // The first block runs backwards, from 3 to 1, which has its own message.
    ExtensionMethodsList::SwapRange(&list, 3, 1, 4, 5);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error,
                             "Can't swap index range, baseFirstIndex < baseSecondIndex OR destFirstIndex < destSecondIndex"));
    // Positions 2 and 3 would belong to both blocks, so there is no clear result and the call must
    // leave the list alone.
    ExtensionMethodsList::SwapRange(&list, 0, 3, 2, 5);  // overlapping blocks
    ExtensionMethodsList::SwapRange<char>(nullptr, 0, 1, 2, 3);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Can't swap index range, the list is null"));
    // Checked once at the end, for all the refused calls since the copy was taken.
    EXPECT_EQ(list, before);
}

}  // namespace
