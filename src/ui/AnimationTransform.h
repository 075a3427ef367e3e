#pragma once

#include <functional>

#include "platform/curves/KeyCurve.h"
#include "platform/math/Vec3.h"
#include "platform/object/Ref.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Component.h"
#include "platform/tasks/TimedTask.h"

namespace Engine {
class Scene;
class SceneNode;
}  // namespace Engine

namespace OrvekGames::UI {

/// Timed animations of scene nodes as class-wide calls: turn, move, jump, scale and an arc along
/// shaped curves. Each call starts a task on one shared component, made on first use and kept across
/// scene loads, and returns at once; its first step runs inside the call. A task whose node is
/// destroyed ends quietly, without the end value and without its callback.
class AnimationTransform : public Engine::Component {
public:
    /// Turns `tfm` to face `forward` (world up kept up) over `time` seconds, eased.
    static void Rotate(Engine::SceneNode& tfm, Engine::Vec3 forward, float time);
    /// Moves `tfm` to the world `position` over `time` seconds, eased.
    static void Move(Engine::SceneNode& tfm, Engine::Vec3 position, float time);
    /// Moves `tfm` to `position` with an arch of `height` on y, then calls `onComplited`.
    static void Jump(Engine::SceneNode& tfm, Engine::Vec3 position, float time, float height,
                     std::function<void()> onComplited = {});
    /// As the jump to a point, aiming every step at where `position` is now (where it was last, once
    /// it is destroyed).
    static void Jump(Engine::SceneNode& tfm, Engine::SceneNode& position, float time, float height,
                     std::function<void()> onComplited = {});
    /// Scales `tfm` linearly to the local `scale`, then calls `complited`.
    static void Scale(Engine::SceneNode& tfm, Engine::Vec3 scale, float time, std::function<void()> complited = {});
    /// Moves `tfm` `distance` along `direction` (not normalised) while rising by `height` × curve(k) +
    /// `deltaY` × k, with k = timeCurve(t / time) reported to `onUpdate` each step; `onComplitedMove` at
    /// the end of the motion and `onComplited` `waitTime` seconds later.
    static void MoveInCurve(Engine::SceneNode& tfm, float time, float height, float distance, Engine::Vec3 direction,
                            float deltaY, Engine::KeyCurve curve, Engine::KeyCurve timeCurve,
                            std::function<void()> onComplitedMove, std::function<void()> onComplited,
                            std::function<void(float)> onUpdate, float waitTime);

    /// The shared instance for `scene`, made (on a kept root node "AnimationTransform") when there is none.
    static AnimationTransform& Shared(Engine::Scene& scene);
    /// The ease of moves, turns and jumps: 3u² − 2u³ on 0 to 1.
    static const Engine::KeyCurve& MoveCurve();
    /// The height profile of jumps: 0 at both ends, 1 at the middle.
    static const Engine::KeyCurve& JumpCurve();

    static void DescribeFields(Engine::TypeBuilder<AnimationTransform>&) {}

private:
    void ThisRotate(Engine::SceneNode& tfm, Engine::Vec3 forward, float time);
    void ThisMove(Engine::SceneNode& tfm, Engine::Vec3 position, float time);
    void ThisJump(Engine::SceneNode& tfm, Engine::Vec3 position, Engine::SceneNode* target, float time, float height,
                  std::function<void()> onComplited);
    void ThisScale(Engine::SceneNode& tfm, Engine::Vec3 scale, float time, std::function<void()> complited);
    void ThisMoveInCurve(Engine::SceneNode& tfm, float time, float height, float distance, Engine::Vec3 direction,
                         float deltaY, Engine::KeyCurve curve, Engine::KeyCurve timeCurve,
                         std::function<void()> onComplitedMove, std::function<void()> onComplited,
                         std::function<void(float)> onUpdate, float waitTime);

    Engine::TimedTask AnimateRotate(Engine::Ref<Engine::SceneNode> tfm, Engine::Vec3 forward, float time);
    Engine::TimedTask AnimateMove(Engine::Ref<Engine::SceneNode> tfm, Engine::Vec3 position, float time);
    Engine::TimedTask AnimateJump(Engine::Ref<Engine::SceneNode> tfm, Engine::Vec3 position,
                                  Engine::Ref<Engine::SceneNode> target, float time, float height,
                                  std::function<void()> onComplited);
    Engine::TimedTask AnimateScale(Engine::Ref<Engine::SceneNode> tfm, Engine::Vec3 scale, float time,
                                   std::function<void()> complited);
    Engine::TimedTask AnimateMoveInCurve(Engine::Ref<Engine::SceneNode> tfm, float time, float height, float distance,
                                         Engine::Vec3 direction, float deltaY, Engine::KeyCurve curve,
                                         Engine::KeyCurve timeCurve, std::function<void()> onComplitedMove,
                                         std::function<void()> onComplited, std::function<void(float)> onUpdate,
                                         float waitTime);

    float FrameTime() const;

    static inline Engine::Ref<AnimationTransform> animationTransform;
};

}  // namespace OrvekGames::UI
