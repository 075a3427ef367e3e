#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "leaderboard/Ease.h"
#include "leaderboard/FlagPool.h"
#include "leaderboard/LeaderboardAnimationData.h"
#include "leaderboard/LeaderboardData.h"
#include "leaderboard/LeaderboardPlayerSlot.h"
#include "leaderboard/PseudoPool.h"
#include "platform/object/Ref.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Component.h"
#include "platform/scene/Template.h"
#include "platform/tasks/TimedTask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"

namespace Zandro::Meta {

/// The leaderboard's column and the player's climb. A showing lays out `slotCount` rows around the
/// player's stored rank (every other row a made-up player), then the player's row grows, the others
/// scroll down behind it, one rank per step, fast at first and slowing as the score counts up, the
/// player settles at the new rank, which is stored under "LeaderboardPlayerRank", and after a pause the
/// board closes itself. Rows that scroll out at the bottom come back at the top as the next better
/// rank, so no row is made or destroyed while the climb plays.
class LeaderboardLayoutView : public Engine::Component {
public:
    static constexpr const char* kPlayerRankKey = "LeaderboardPlayerRank";
    static constexpr int kSettleDelayMs = 300;
    static constexpr int kTopRankPauseMs = 1500;
    static constexpr float kStepExponent = 1.3f;
    static constexpr Utils::Ease::Ease kScoreEase = Utils::Ease::Ease::EaseOutQuad;

    Engine::Ref<Engine::RectTransform> m_SlotParent;  // rows hang down from its top
    Engine::Asset<Engine::Template> m_SlotTemplate;
    Engine::Asset<LeaderboardData> m_LeaderboardData;
    Engine::Asset<LeaderboardAnimationData> m_LeaderboardAnimationData;
    Engine::Asset<Pattern::Random::PseudoPool> m_PseudoPool;
    Engine::Asset<Pattern::Random::FlagPool> m_FlagPool;

    std::vector<Engine::Ref<LeaderboardPlayerSlot>> m_Slots;  // the other players' rows, top to bottom
    Engine::Ref<LeaderboardPlayerSlot> m_PlayerSlot;
    int32_t m_PlayerRank = 0;
    int32_t previousRank = -1;
    int32_t newRank = -1;

    /// Plays a whole showing and then calls `OnComplete` (when set). Nothing is reported when it fails.
    void Show(int32_t _PreviousScore, int32_t _NewScore, const std::string& _PlayerName,
              const Engine::Asset<Engine::Sprite>& _PlayerFlag, std::function<void()> OnComplete = {});
    /// The whole showing; ends after the board has closed.
    Engine::TimedTask ShowAsync(int32_t _PreviousScore, int32_t _NewScore, std::string _PlayerName,
                                Engine::Asset<Engine::Sprite> _PlayerFlag);
    /// Ranks gained by a showing with this score, from the rank the showing starts at (never past rank 1).
    int32_t GetRankEarned(int32_t _NewScore) const;
    int32_t GetNextRank(int32_t _NewScore) const { return m_PlayerRank - GetRankEarned(_NewScore); }

    /// The stored rank, or the rule's start rank when none is stored.
    int32_t StoredRank() const;

    static void DescribeFields(Engine::TypeBuilder<LeaderboardLayoutView>& t);

protected:
    void OnCreate() override;

private:
    const LeaderboardData& Data() const;
    const LeaderboardAnimationData& Timings() const;
    float RowStep(const LeaderboardPlayerSlot& row) const { return row.Height() + Data().margin; }
    float ParentHeight() const;
    void SetParentHeight(float height);

    void LoadFlags();
    void FillLayout(int32_t previousScore, const std::string& playerName, const Engine::Asset<Engine::Sprite>& flag);
    void CreateSlots(int32_t previousScore, const std::string& playerName, const Engine::Asset<Engine::Sprite>& flag);
    void InitSlot(LeaderboardPlayerSlot& row, Engine::Vec2 position, int32_t rank, const std::string& name,
                  const Engine::Asset<Engine::Sprite>& flag, bool isPlayer, int32_t score = 0);
    void InitNonPlayerSlot(LeaderboardPlayerSlot& row, Engine::Vec2 position, int32_t rank);
    void FocusOnSlotIndex(int32_t index);
    Engine::TimedTask LaunchAnimation(int32_t previousScore, int32_t newScore);
    Engine::TimedTask ProcessSlotsAndScoreIncrease(int32_t currentScore, int32_t finalScore, Utils::Ease::Ease ease,
                                                   int32_t rankStep, float duration);
    /// Puts every row `share` of one row step below where its glide began.
    void MoveRows(float share, float margin);
    void SwitchLastSlotIndex();
    Engine::TimedTask MoveLastSlots(int32_t rank);
    void RefreshPlayerRank(int32_t rank);
    void Hide();
    void Dispose();

    Engine::TimedTask showing;
    std::function<void()> onComplete;
    float parentHeightBefore = 0.0f;
    std::vector<Engine::Vec2> glideStarts;                   // where each row's glide of this step began, reserved once
    std::vector<Engine::Asset<Engine::Sprite>> loadedFlags;  // kept so the resource cache keeps them
    bool flagsTried = false;                                 // the missing ones are only reported the first time
};

}  // namespace Zandro::Meta
