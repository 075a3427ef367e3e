#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "leaderboard/LeaderboardBackgroundColors.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"
#include "platform/object/Ref.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneNode.h"
#include "platform/tasks/TimedTask.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

namespace Zandro::Meta {

/// One row of the leaderboard: rank, medal, flag, name, the score on the player's own row, two tints,
/// the player's outline and the celebration shown when the player's new rank is confirmed. The view
/// fills, moves and re-uses rows; their glides and scalings are frame-driven tasks that end quietly when
/// the row is destroyed on the way.
class LeaderboardPlayerSlot : public Engine::Component {
public:
    Engine::Ref<Engine::Text> m_RankTxt;
    Engine::Ref<Engine::Image> m_FlagIcon;
    Engine::Ref<Engine::Text> m_PlayerName;
    Engine::Ref<Engine::Text> m_Score;
    Engine::Ref<Engine::Image> m_Background;
    Engine::Ref<Engine::Image> m_RankBackground;
    Engine::Ref<Engine::SceneNode> m_Outline;
    Engine::Ref<Engine::Image> m_Medal;
    std::vector<Engine::Ref<Engine::SceneNode>> m_FXValidation;

    /// The row's height in layout units; 0 once the row is gone.
    float Height() const;
    Engine::Vec2 AnchoredPosition() const;
    void SetAnchoredPosition(Engine::Vec2 position);
    int32_t Rank() const { return m_Rank; }
    /// Keeps the rank and writes "#" and the number.
    void SetRank(int32_t rank);
    Engine::RectTransform* RowRect() const;

    void Initialize(Engine::Vec2 _AnchoredPosition, int32_t _Rank, const std::string& _Name,
                    const Engine::Asset<Engine::Sprite>& _Flag, const LeaderboardBackgroundColors& _BackgroundColors,
                    const Engine::Asset<Engine::Sprite>& _Medal, bool _ShowScore, int32_t _Score = 0);
    /// New rank, tints and medal; name, flag and score stay.
    void Refresh(int32_t _Rank, const LeaderboardBackgroundColors& _BackgroundColors,
                 const Engine::Asset<Engine::Sprite>& _Medal);
    /// Down by one row step (the height plus `margin`) at once.
    void MoveSlotDown(float margin);
    /// Glides to `finalAnchoredPosition` over `duration` seconds of frame time, ending exactly there.
    Engine::TimedTask MoveAnchoredPosition(Engine::Vec2 finalAnchoredPosition, float duration);
    /// Scales to `finalScale` over `duration` seconds, ending exactly there.
    Engine::TimedTask Scale(Engine::Vec3 finalScale, float duration);
    /// Shows `_Rank`, counting towards it over `_Duration` seconds when `_Animate`.
    void ChangeRank(int32_t _Rank, bool _Animate = false, float _Duration = 0.0f);
    void UpdateScore(int32_t _Score);
    /// Switches the celebration on.
    void OnValidation();

    static void DescribeFields(Engine::TypeBuilder<LeaderboardPlayerSlot>& t);

private:
    void SetMedal(const Engine::Asset<Engine::Sprite>& medal);
    void Tint(const LeaderboardBackgroundColors& colors);
    Engine::TimedTask CountRank(int32_t from, int32_t to, float duration);

    int32_t m_Rank = 0;
    mutable Engine::Ref<Engine::RectTransform> m_RowRect;
    Engine::TimedTask rankCount;
};

}  // namespace Zandro::Meta
