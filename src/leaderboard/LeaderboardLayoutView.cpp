/*
 * Runs a leaderboard showing as one coroutine: read the stored rank, build the rows, play the
 * climb, store the new rank, tear down, call back. The player's row is kept apart in m_PlayerSlot
 * while m_Slots holds the others from top to bottom, and that order is what lets the bottom row be
 * reused at the top. m_PlayerRank must be set before the rank rule or the layout runs, and it
 * keeps the starting rank during the climb. Vertical positions grow upward, so lower rows have
 * smaller y values.
 */
#include "leaderboard/LeaderboardLayoutView.h"

#include <algorithm>
#include <cmath>

#include "leaderboard/CalculationEasing.h"
#include "leaderboard/RandomizeFlag.h"
#include "leaderboard/RandomizePseudo.h"
#include "platform/core/Runtime.h"
#include "platform/device/Log.h"
#include "platform/math/Mathf.h"
#include "platform/reflect/Resources.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/storage/PrefStore.h"

namespace Zandro::Meta {

JELLY_COMPONENT(LeaderboardLayoutView, "LeaderboardLayoutView");

void LeaderboardLayoutView::DescribeFields(Engine::TypeBuilder<LeaderboardLayoutView>& t) {
    t.Field("m_SlotParent", &LeaderboardLayoutView::m_SlotParent)
        .Field("m_SlotTemplate", &LeaderboardLayoutView::m_SlotTemplate)
        .Field("m_LeaderboardData", &LeaderboardLayoutView::m_LeaderboardData)
        .Field("m_LeaderboardAnimationData", &LeaderboardLayoutView::m_LeaderboardAnimationData)
        .Field("m_PseudoPool", &LeaderboardLayoutView::m_PseudoPool)
        .Field("m_FlagPool", &LeaderboardLayoutView::m_FlagPool);
}

// The count includes the player's row, so m_Slots fits within its reservation. The floor of 2 also
// keeps a negative slotCount from turning into a huge size_t.
void LeaderboardLayoutView::OnCreate() {
    const int32_t rows = std::max(Data().slotCount, 2);
    m_Slots.reserve(static_cast<size_t>(rows));
    glideStarts.reserve(static_cast<size_t>(rows));
}

// Falls back to a static object, so the returned reference stays valid after the call even when no
// asset is set.
const LeaderboardData& LeaderboardLayoutView::Data() const {
    static const LeaderboardData kDefaults;
    const LeaderboardData* data = m_LeaderboardData.Get();
    return data ? *data : kDefaults;
}

const LeaderboardAnimationData& LeaderboardLayoutView::Timings() const {
    static const LeaderboardAnimationData kDefaults;
    const LeaderboardAnimationData* data = m_LeaderboardAnimationData.Get();
    return data ? *data : kDefaults;
}

float LeaderboardLayoutView::ParentHeight() const { return m_SlotParent ? m_SlotParent->sizeDelta.y : 0.0f; }

void LeaderboardLayoutView::SetParentHeight(float height) {
    if (m_SlotParent) m_SlotParent->sizeDelta.y = height;
}

int32_t LeaderboardLayoutView::StoredRank() const {
    const Engine::PrefStore& prefs = const_cast<LeaderboardLayoutView*>(this)->GetRuntime().Prefs();
    // Kept at 1 or more because std::clamp below needs its lower bound not to exceed its upper
    // one.
    const int32_t start = std::max(Data().GetRankData().playerStartRank, 1);
    if (!prefs.HasKey(kPlayerRankKey)) return start;
    // The board counts from rank 1 to its start rank; a damaged save outside it would overflow the rows'
    // ranks.
    const int32_t stored = prefs.GetInt(kPlayerRankKey, start);
    // With a start rank of 1000, a stored 5000 reads as 1000 and a stored -3 as 1. The corrected
    // value is not written back here; the key changes when a climb ends.
    const int32_t rank = std::clamp(stored, 1, start);
    if (rank != stored) {
        Engine::Log::Warning(std::string(kPlayerRankKey) + " " + std::to_string(stored) + " is outside 1 to " +
                             std::to_string(start) + "; read as " + std::to_string(rank));
    }
    return rank;
}

// --- the rank rule

int32_t LeaderboardLayoutView::GetRankEarned(int32_t _NewScore) const {
    const LeaderboardRankData& rule = Data().GetRankData();
    const int32_t rank = m_PlayerRank;
    const float t = Engine::Mathf::Clamp01(static_cast<float>(_NewScore) / static_cast<float>(rule.maxScore));
    const int32_t aimed = Engine::Mathf::RoundToInt(Engine::Mathf::Lerp(static_cast<float>(rule.playerStartRank), 1.0f, t));
    const int32_t upper = std::min(rank - 1, rule.maxRankStep);
    const int32_t distance = std::abs(rank - aimed);
    int32_t earned = distance < rule.minRankStep ? rule.minRankStep : distance > upper ? upper
                                                                                       : distance;
    // Nobody climbs past rank 1, whatever the smallest step asks.
    return std::clamp(earned, 0, std::max(rank - 1, 0));
}

// --- a showing

void LeaderboardLayoutView::Show(int32_t _PreviousScore, int32_t _NewScore, const std::string& _PlayerName,
                                 const Engine::Asset<Engine::Sprite>& _PlayerFlag, std::function<void()> OnComplete) {
    // The running showing is stopped before its callback is replaced, so an interrupted showing
    // does not report to its caller.
    if (showing) showing.Stop();
    onComplete = std::move(OnComplete);
    // The last showing hid the board, and a task cannot start on a hidden node.
    Node().SetActive(true);
    showing = StartTask(ShowAsync(_PreviousScore, _NewScore, _PlayerName, _PlayerFlag));
}

// Takes the name and flag by value because a coroutine outlives the call that starts it;
// references to the caller's arguments could dangle after the first wait.
Engine::TimedTask LeaderboardLayoutView::ShowAsync(int32_t _PreviousScore, int32_t _NewScore, std::string _PlayerName,
                                                   Engine::Asset<Engine::Sprite> _PlayerFlag) {
    Engine::Log::Info("ShowAsync");
    Node().SetActive(true);
    const int32_t rank = StoredRank();
    // Must come before GetNextRank and FillLayout, which both work from m_PlayerRank.
    m_PlayerRank = rank;
    previousRank = rank;
    newRank = GetNextRank(_NewScore);
    FillLayout(_PreviousScore, _PlayerName, _PlayerFlag);
    if (!m_PlayerSlot) {
        Engine::Log::Error("LeaderboardLayoutView: no rows could be made; the board closes");
    } else if (rank >= 2) {
        m_PlayerSlot->RowRect()->SetParentKeepingPlace(&Node());
        m_PlayerSlot->Node().SetAsLastSibling();  // drawn over the column
        co_await LaunchAnimation(_PreviousScore, _NewScore);
    } else {
        // At rank 1 there is nothing to climb, so the board is only held on view for a moment and
        // the stored rank is left alone.
        co_await Engine::WaitRealMilliseconds(kTopRankPauseMs);
    }
    Hide();
    // Still inside this task, with nothing awaited since the board hid itself.
    if (std::function<void()> done = std::exchange(onComplete, {})) done();
}

// Every flag of the pool is loaded before the climb, so no picture is decoded while rows scroll. One
// that could not be loaded is tried again at the next showing: in a browser the flags arrive one by
// one after they are first asked for.
void LeaderboardLayoutView::LoadFlags() {
    const Pattern::Random::FlagPool* pool = m_FlagPool.Get();
    // Equal sizes mean every path has loaded, or the pool is empty. If even one is absent, the
    // list is rebuilt from the start, in pool order.
    if (!pool || loadedFlags.size() == pool->flags.size()) return;
    const bool firstTry = !flagsTried;
    flagsTried = true;
    loadedFlags.clear();
    loadedFlags.reserve(pool->flags.size());
    for (const std::string& path : pool->flags) {
        std::string reason;
        Engine::Asset<Engine::Sprite> flag = GetRuntime().GetResources().Load<Engine::Sprite>(path, &reason);
        if (flag) {
            loadedFlags.push_back(std::move(flag));
        } else if (firstTry) {
            Engine::Log::Warning("LeaderboardLayoutView: flag \"" + path + "\" is not shown: " + reason);
        }
    }
}

void LeaderboardLayoutView::FillLayout(int32_t previousScore, const std::string& playerName,
                                       const Engine::Asset<Engine::Sprite>& flag) {
    // The order matters: rows draw their flags from loadedFlags, and the focus needs the first
    // row's height.
    LoadFlags();
    CreateSlots(previousScore, playerName, flag);
    FocusOnSlotIndex(m_PlayerRank < Data().playerSlotIndex ? 2 : 1);
}

void LeaderboardLayoutView::CreateSlots(int32_t previousScore, const std::string& playerName,
                                        const Engine::Asset<Engine::Sprite>& flag) {
    const Engine::Template* source = m_SlotTemplate.Get();
    if (!source || !m_SlotParent) {
        Engine::Log::Error("LeaderboardLayoutView: the row template or the rows' parent is not set");
        return;
    }
    const LeaderboardData& data = Data();
    const int32_t rank = m_PlayerRank;
    // Puts the player playerSlotIndex rows down, or in the top row when the rank is too small for
    // that. With index 3 and 7 slots, rank 50 gives rows 47 to 53 with the player fourth; rank 2
    // gives rows 2 to 8 with the player first.
    const int32_t firstRank = rank < data.playerSlotIndex ? rank : rank - data.playerSlotIndex;
    parentHeightBefore = ParentHeight();
    for (int32_t i = 0; i < data.slotCount; ++i) {
        Engine::SceneNode& node = GetScene().Instantiate(*source, &m_SlotParent->Node());
        LeaderboardPlayerSlot* row = node.GetComponent<LeaderboardPlayerSlot>();
        if (!row) {
            Engine::Log::Error("LeaderboardLayoutView: the row template has no LeaderboardPlayerSlot on its root");
            GetScene().Destroy(node);
            return;
        }
        const int32_t rowRank = firstRank + i;
        // The parent's height doubles as the layout cursor. Starting from 0 with rows 84 high and
        // a margin of 16, rows land at 0, -100, -200 and so on, and seven rows leave the height at
        // 700.
        const Engine::Vec2 position{0.0f, -ParentHeight()};
        // The player's row stays out of m_Slots, so the scrolling and recycling loops do not touch
        // it.
        if (rowRank == rank) {
            InitSlot(*row, position, rowRank, playerName, flag, true, previousScore);
            m_PlayerSlot = row;
        } else {
            InitNonPlayerSlot(*row, position, rowRank);
            m_Slots.emplace_back(row);
        }
        SetParentHeight(ParentHeight() + row->Height() + data.margin);
    }
}

void LeaderboardLayoutView::InitSlot(LeaderboardPlayerSlot& row, Engine::Vec2 position, int32_t rank,
                                     const std::string& name, const Engine::Asset<Engine::Sprite>& flag, bool isPlayer,
                                     int32_t score) {
    const LeaderboardData& data = Data();
    row.Initialize(position, rank, name, flag, data.GetRankData().GetBackgroundColorsByRank(rank, isPlayer),
                   data.GetMedalByRank(rank), isPlayer, score);
}

// A fresh name and flag at every call; both come straight from the loaded pools, so recycling a row
// while the column scrolls copies nothing.
void LeaderboardLayoutView::InitNonPlayerSlot(LeaderboardPlayerSlot& row, Engine::Vec2 position, int32_t rank) {
    // A static string lets the conditional below bind a reference without a temporary; an absent
    // or empty name pool then gives an empty name.
    static const std::string kNoName;
    Engine::Random& random = GetRuntime().GetRandom();
    const Pattern::Random::PseudoPool* names = m_PseudoPool.Get();
    const std::string& name = names && !names->_strings.empty() ? names->PickRandomString(random, 1, -1) : kNoName;
    InitSlot(row, position, rank, name, Pattern::Random::RandomizeFlag::GetRandomFlagSprite(random, loadedFlags), false);
}

void LeaderboardLayoutView::FocusOnSlotIndex(int32_t index) {
    if (!m_SlotParent || m_Slots.empty() || !m_Slots.front()) return;
    // Lowers the column by `index` row steps: a height of 84 and a margin of 16 with index 2 give
    // y = -200.
    m_SlotParent->anchoredPosition.y = -RowStep(*m_Slots.front()) * static_cast<float>(index);
}

// --- the climb

Engine::TimedTask LeaderboardLayoutView::LaunchAnimation(int32_t previousScore, int32_t newScore) {
    const LeaderboardAnimationData& timings = Timings();
    const int32_t step = GetRankEarned(newScore);
    // Fixed before the first wait and used for both the final layout and the stored rank, so the
    // two agree.
    const int32_t settled = m_PlayerRank - step;
    const float grown = timings.playerUpScaleFactor;
    co_await m_PlayerSlot->Scale({grown, grown, grown}, timings.playerUpScaleDuration);
    co_await ProcessSlotsAndScoreIncrease(previousScore, newScore, kScoreEase, step, timings.duration);
    co_await Engine::WaitRealMilliseconds(kSettleDelayMs);
    co_await MoveLastSlots(settled);
    if (m_PlayerSlot) co_await m_PlayerSlot->Scale({1.0f, 1.0f, 1.0f}, timings.playerDownScaleDuration);
    co_await Engine::WaitRealMilliseconds(kSettleDelayMs);
    // The rank is stored only here, after the scroll; a showing stopped earlier leaves the old
    // rank in place.
    RefreshPlayerRank(settled);
    co_await Engine::WaitRealMilliseconds(timings.WaitingTimeInMilliSeconds());
}

// Step times grow towards the end, so the rows rush at first and slow down as the player nears the new
// rank. A plan that asks for less than a frame makes the glides overrun; the steps after it then jump
// until the plan has caught up, so the whole scroll still takes about `duration`.
Engine::TimedTask LeaderboardLayoutView::ProcessSlotsAndScoreIncrease(int32_t currentScore, int32_t finalScore,
                                                                      Utils::Ease::Ease ease, int32_t rankStep,
                                                                      float duration) {
    const Utils::Ease::EasingFunction curve = Utils::Ease::CalculationEasing::GetEasingFunction(ease);
    const float margin = Data().margin;
    double elapsed = 0.0, planned = 0.0;
    for (int32_t i = 0; i < rankStep; ++i) {
        if (!m_PlayerSlot) co_return;
        // The input stays below 1 (0.9 at the last of 10 steps), so the exact final score is set
        // after the loop.
        const float share = curve(0.0f, 1.0f, static_cast<float>(i) / static_cast<float>(rankStep));
        m_PlayerSlot->UpdateScore(Engine::Mathf::RoundToInt(Engine::Mathf::Lerp(
            static_cast<float>(currentScore), static_cast<float>(finalScore), share)));
        // Divides the time left by the steps left to the power 1.3. For 4 seconds and 10 steps the
        // first takes 4 / 10^1.3, about 0.2 seconds; the last divides by 1 and takes all that
        // remains.
        const double stepTime = (duration - elapsed) / std::pow(static_cast<double>(rankStep - i), kStepExponent);
        planned += stepTime;
        // If a step planned at 0.02 s takes a 0.05 s frame, the next one, also 0.02 s, brings the
        // plan to 0.04 and jumps; a third brings it to 0.06 and glides again.
        if (elapsed <= planned) {
            // Every row glides one row step down over the step's time, all from the same frame: one loop
            // here moves them together, as the rows' own glides would.
            glideStarts.clear();
            for (const Engine::Ref<LeaderboardPlayerSlot>& row : m_Slots) {
                // A missing row still gets an entry, so the indexes keep matching m_Slots in
                // MoveRows.
                glideStarts.push_back(row ? row->AnchoredPosition() : Engine::Vec2{});
            }
            const double started = GetRuntime().Clock().RealTime();
            const float glideTime = static_cast<float>(stepTime);
            // A step time of zero or less skips the loop, so glideTime is never a zero divisor,
            // and the rows go straight to their end places.
            for (float glided = 0.0f; glided < glideTime; glided += GetRuntime().Clock().DeltaTime()) {
                MoveRows(glided / glideTime, margin);
                co_await Engine::NextFrame();
            }
            MoveRows(1.0f, margin);
            elapsed += GetRuntime().Clock().RealTime() - started;
        } else {
            for (const Engine::Ref<LeaderboardPlayerSlot>& row : m_Slots) {
                if (row) row->MoveSlotDown(margin);
            }
        }
        // Runs after glides and jumps alike, once the rows have landed, because the recycled row
        // is placed relative to the front row's position.
        SwitchLastSlotIndex();
    }
    if (m_PlayerSlot) m_PlayerSlot->UpdateScore(finalScore);
}

void LeaderboardLayoutView::MoveRows(float share, float margin) {
    share = std::min(share, 1.0f);
    for (size_t i = 0; i < m_Slots.size() && i < glideStarts.size(); ++i) {
        if (LeaderboardPlayerSlot* row = m_Slots[i].Get()) {
            const Engine::Vec2 from = glideStarts[i];
            // Measured from the glide's start, not from the last frame, so errors do not add up:
            // from y = -100 with a step of 100, a share of 0.5 gives -150.
            row->SetAnchoredPosition({from.x, from.y - (row->Height() + margin) * share});
        }
    }
}

// Turns the bottom row into the next better rank, one step above the front row, then rotates it to
// the front so m_Slots stays in top-to-bottom order. With ranks 47, 48, 49, 51, 52, 53 the row of
// 53 becomes 46. Once the front row is rank 1 nothing is recycled and the rows just keep sliding
// down.
void LeaderboardLayoutView::SwitchLastSlotIndex() {
    if (m_Slots.size() < 2 || !m_Slots.front() || !m_Slots.back()) return;
    const int32_t rank = m_Slots.front()->Rank() - 1;
    if (rank < 1) return;
    LeaderboardPlayerSlot& first = *m_Slots.front();
    LeaderboardPlayerSlot& last = *m_Slots.back();
    const Engine::Vec2 at = first.AnchoredPosition();
    InitNonPlayerSlot(last, {at.x, at.y + RowStep(first)}, rank);
    std::rotate(m_Slots.begin(), m_Slots.end() - 1, m_Slots.end());
}

// Opens a gap for the player. After a climb from 50 to 45 the row ranked 45 lies behind the
// player's, so rows 45, 46 and 47 move down one place and become 46, 47 and 48. The bottom row is
// then recycled to the top as usual.
Engine::TimedTask LeaderboardLayoutView::MoveLastSlots(int32_t rank) {
    const LeaderboardData& data = Data();
    for (const Engine::Ref<LeaderboardPlayerSlot>& row : m_Slots) {
        if (!row || row->Rank() < rank) continue;
        row->MoveSlotDown(data.margin);
        const int32_t lower = row->Rank() + 1;
        row->Refresh(lower, data.GetRankData().GetBackgroundColorsByRank(lower, false), data.GetMedalByRank(lower));
    }
    co_await Engine::NextFrame();
    SwitchLastSlotIndex();
}

void LeaderboardLayoutView::RefreshPlayerRank(int32_t rank) {
    if (!m_PlayerSlot) return;
    const LeaderboardData& data = Data();
    m_PlayerSlot->Refresh(rank, data.GetRankData().GetBackgroundColorsByRank(rank, true), data.GetMedalByRank(rank));
    m_PlayerSlot->OnValidation();
    GetRuntime().Prefs().SetInt(kPlayerRankKey, rank);
}

// --- closing

void LeaderboardLayoutView::Hide() {
    Engine::Log::Info("Hide");
    Node().SetActive(false);
    Dispose();
}

void LeaderboardLayoutView::Dispose() {
    // Read while the player's row still exists; the focus call also needs the front row's height,
    // so both come before any row is destroyed.
    const bool lowInTheColumn = m_PlayerSlot && m_PlayerSlot->Rank() >= Data().playerSlotIndex;
    FocusOnSlotIndex(lowInTheColumn ? 1 : 0);
    for (const Engine::Ref<LeaderboardPlayerSlot>& row : m_Slots) {
        if (row) GetScene().Destroy(row->Node());
    }
    m_Slots.clear();
    previousRank = -1;
    newRank = -1;
    if (m_PlayerSlot) GetScene().Destroy(m_PlayerSlot->Node());
    m_PlayerSlot = nullptr;
    // Undoes the growth from CreateSlots; otherwise the next showing would hang its rows below the
    // space these ones took.
    SetParentHeight(parentHeightBefore);
}

}  // namespace Zandro::Meta
