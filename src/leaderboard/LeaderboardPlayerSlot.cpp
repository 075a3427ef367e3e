/*
 * Fills one leaderboard row and moves, scales or recounts it over several frames. Initialize sets
 * the whole row, Refresh only what depends on the rank, and both go through SetRank, Tint and
 * SetMedal, which skip widgets that are not set. SetRank keeps the number in m_Rank, where
 * ChangeRank starts its next count. The three animations share one pattern: write the value for
 * the elapsed share, wait a frame, add that frame's time, and write the exact end value after the
 * loop.
 */
#include "leaderboard/LeaderboardPlayerSlot.h"

#include <algorithm>

#include "platform/core/Runtime.h"
#include "platform/math/Mathf.h"
#include "platform/reflect/TypeRegistry.h"

namespace Zandro::Meta {

JELLY_COMPONENT(LeaderboardPlayerSlot, "LeaderboardPlayerSlot");

void LeaderboardPlayerSlot::DescribeFields(Engine::TypeBuilder<LeaderboardPlayerSlot>& t) {
    t.Field("m_RankTxt", &LeaderboardPlayerSlot::m_RankTxt)
        .Field("m_FlagIcon", &LeaderboardPlayerSlot::m_FlagIcon)
        .Field("m_PlayerName", &LeaderboardPlayerSlot::m_PlayerName)
        .Field("m_Score", &LeaderboardPlayerSlot::m_Score)
        .Field("m_Background", &LeaderboardPlayerSlot::m_Background)
        .Field("m_RankBackground", &LeaderboardPlayerSlot::m_RankBackground)
        .Field("m_Outline", &LeaderboardPlayerSlot::m_Outline)
        .Field("m_Medal", &LeaderboardPlayerSlot::m_Medal)
        .Field("m_FXValidation", &LeaderboardPlayerSlot::m_FXValidation);
}

Engine::RectTransform* LeaderboardPlayerSlot::RowRect() const {
    // Looked up on first use and again whenever the kept reference is empty. The result can still
    // be null, so the callers test it.
    if (!m_RowRect) m_RowRect = Node().GetComponent<Engine::RectTransform>();
    return m_RowRect.Get();
}

float LeaderboardPlayerSlot::Height() const {
    const Engine::RectTransform* rect = RowRect();
    return rect ? rect->Size().y : 0.0f;
}

Engine::Vec2 LeaderboardPlayerSlot::AnchoredPosition() const {
    const Engine::RectTransform* rect = RowRect();
    return rect ? rect->anchoredPosition : Engine::Vec2{};
}

void LeaderboardPlayerSlot::SetAnchoredPosition(Engine::Vec2 position) {
    if (Engine::RectTransform* rect = RowRect()) rect->anchoredPosition = position;
}

void LeaderboardPlayerSlot::SetRank(int32_t rank) {
    m_Rank = rank;
    if (m_RankTxt) {
        // Room for the longest case: "#-2147483648" is 12 characters plus the terminator.
        char text[16];
        std::snprintf(text, sizeof text, "#%d", static_cast<int>(rank));
        m_RankTxt->SetText(text);
    }
}

void LeaderboardPlayerSlot::Tint(const LeaderboardBackgroundColors& colors) {
    if (m_Background) m_Background->SetColor(colors.backgroundColor);
    if (m_RankBackground) m_RankBackground->SetColor(colors.rankBackgroundColor);
}

void LeaderboardPlayerSlot::Initialize(Engine::Vec2 _AnchoredPosition, int32_t _Rank, const std::string& _Name,
                                       const Engine::Asset<Engine::Sprite>& _Flag,
                                       const LeaderboardBackgroundColors& _BackgroundColors,
                                       const Engine::Asset<Engine::Sprite>& _Medal, bool _ShowScore, int32_t _Score) {
    SetAnchoredPosition(_AnchoredPosition);
    SetRank(_Rank);
    if (m_FlagIcon) m_FlagIcon->SetSprite(_Flag);
    if (m_PlayerName) m_PlayerName->SetText(_Name);  // a long nickname shrinks to fit (the label fits itself)
    Tint(_BackgroundColors);
    // Writes the text only; whether the score and the outline are seen depends on _ShowScore
    // below.
    UpdateScore(_Score);
    if (m_Score) m_Score->Node().SetActive(_ShowScore);
    if (m_Outline) m_Outline->SetActive(_ShowScore);
    SetMedal(_Medal);
    // A re-used row may still have its celebration on from OnValidation, so it is switched off
    // here. Refresh leaves it as it is.
    for (const auto& fx : m_FXValidation) {
        if (fx) fx->SetActive(false);
    }
}

void LeaderboardPlayerSlot::Refresh(int32_t _Rank, const LeaderboardBackgroundColors& _BackgroundColors,
                                    const Engine::Asset<Engine::Sprite>& _Medal) {
    SetRank(_Rank);
    Tint(_BackgroundColors);
    SetMedal(_Medal);
}

// A row with a medal shows the medal beside its rank number.
void LeaderboardPlayerSlot::SetMedal(const Engine::Asset<Engine::Sprite>& medal) {
    if (!m_Medal) return;
    // Without a medal the image is hidden and keeps its old sprite, which is replaced before it is
    // shown with a new one.
    m_Medal->Node().SetActive(static_cast<bool>(medal));
    if (m_RankTxt) m_RankTxt->Node().SetActive(true);
    if (medal) m_Medal->SetSprite(medal);
}

void LeaderboardPlayerSlot::MoveSlotDown(float margin) {
    Engine::Vec2 position = AnchoredPosition();
    // Down is towards smaller y: from y -100, a height of 80 and a margin of 10 put the row at
    // -190.
    position.y -= Height() + margin;
    SetAnchoredPosition(position);
}

Engine::TimedTask LeaderboardPlayerSlot::MoveAnchoredPosition(Engine::Vec2 finalAnchoredPosition, float duration) {
    // The row can be destroyed while the task waits for a frame, so this reference is tested after
    // each wait, before any member is touched.
    Engine::Ref<LeaderboardPlayerSlot> self(this);
    const Engine::Vec2 start = AnchoredPosition();
    float elapsed = 0.0f;
    while (elapsed < duration) {
        if (!self) co_return;
        // With a duration of 0.5 and 0.125 elapsed the share is 0.25, a quarter of the way from
        // start to target.
        const float share = std::min(1.0f, elapsed / duration);
        SetAnchoredPosition(start + (finalAnchoredPosition - start) * share);
        co_await Engine::NextFrame();
        if (!self) co_return;
        elapsed += GetRuntime().Clock().DeltaTime();
    }
    // The loop stops before it writes a share of 1, and a duration of 0 skips it altogether, so
    // this line is what puts the row on its target.
    if (self) SetAnchoredPosition(finalAnchoredPosition);
}

// Runs the same course as MoveAnchoredPosition, on the node's local scale.
Engine::TimedTask LeaderboardPlayerSlot::Scale(Engine::Vec3 finalScale, float duration) {
    Engine::Ref<LeaderboardPlayerSlot> self(this);
    const Engine::Vec3 start = Node().LocalScale();
    float elapsed = 0.0f;
    while (elapsed < duration) {
        if (!self) co_return;
        const float share = std::min(1.0f, elapsed / duration);
        Node().SetLocalScale(start + (finalScale - start) * share);
        co_await Engine::NextFrame();
        if (!self) co_return;
        elapsed += GetRuntime().Clock().DeltaTime();
    }
    if (self) Node().SetLocalScale(finalScale);
}

void LeaderboardPlayerSlot::ChangeRank(int32_t _Rank, bool _Animate, float _Duration) {
    // A count still running would go on writing m_Rank and the text over the new rank, so it is
    // stopped first, even when the new rank is set at once.
    if (rankCount) rankCount.Stop();
    if (!_Animate) {
        SetRank(_Rank);
        return;
    }
    // m_Rank holds the number last shown, so a count broken off at 740 continues from 740. Keeping
    // the task in rankCount lets the next call stop it.
    rankCount = StartTask(CountRank(m_Rank, _Rank, _Duration));
}

Engine::TimedTask LeaderboardPlayerSlot::CountRank(int32_t from, int32_t to, float duration) {
    float elapsed = 0.0f;
    while (elapsed < duration) {
        const float share = std::min(1.0f, elapsed / duration);
        // From 1000 to 900, a share of 0.25 shows 975. SetRank also stores each step, so Rank()
        // returns the in-between number while the count runs.
        SetRank(Engine::Mathf::RoundToInt(static_cast<float>(from) + static_cast<float>(to - from) * share));
        co_await Engine::NextFrame();
        elapsed += GetRuntime().Clock().DeltaTime();
    }
    SetRank(to);
}

void LeaderboardPlayerSlot::UpdateScore(int32_t _Score) {
    if (!m_Score) return;
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(_Score));
    m_Score->SetText(text);
}

void LeaderboardPlayerSlot::OnValidation() {
    for (const auto& fx : m_FXValidation) {
        if (fx) fx->SetActive(true);
    }
}

}  // namespace Zandro::Meta
