/*
 * Animates scene nodes over time through coroutines on one shared component. A static call picks
 * the component for the node's scene, its private counterpart starts the task, and the task
 * records the starting pose, writes a blended pose each frame and finishes on the exact end pose.
 * Progress is the share of the time passed, shaped by a curve in every animation but the scale.
 * Tasks on the same node are not coordinated: each writes its own pose, and the later write wins.
 */
#include "ui/AnimationTransform.h"

#include <algorithm>

#include "platform/core/Runtime.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"

namespace OrvekGames::UI {

JELLY_COMPONENT(AnimationTransform, "AnimationTransform");

namespace {
// Turns elapsed seconds into the eased share of the way, held within 0 to 1. After 0.25 of 1
// second, u is 0.25 and the share is 3 × 0.0625 − 2 × 0.015625 = 0.15625, so motion starts slowly.
float Eased(float t, float time) {
    const float u = time > 0.0f ? t / time : 1.0f;
    return std::clamp(AnimationTransform::MoveCurve().Evaluate(u), 0.0f, 1.0f);
}
}  // namespace

const Engine::KeyCurve& AnimationTransform::MoveCurve() {
    // The weights are kept as authored; the keys are unweighted, so they do not shape the curve.
    static const Engine::KeyCurve curve({{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f, 0.25f, 0.0f}});
    return curve;
}

const Engine::KeyCurve& AnimationTransform::JumpCurve() {
    // Three keys make the arch: a steep rise from 0, a nearly flat top of 1 at half time and a
    // steep fall back to 0. The static is built on the first call and shared by later jumps.
    static const Engine::KeyCurve curve({{0.0f, 0.0f, 3.25f, 3.25f, 0.0f, 0.05f},
                                         {0.5f, 1.0f, 0.017f, 0.017f, 0.333f, 0.333f},
                                         {1.0f, 0.0f, -3.339621f, -3.339621f, 0.08333f, 0.0f}});
    return curve;
}

AnimationTransform& AnimationTransform::Shared(Engine::Scene& scene) {
    AnimationTransform* shared = animationTransform.Get();
    // The cached instance serves only its own scene; a node from another scene gets a new
    // instance, which replaces it in the cache.
    if (!shared || &shared->GetScene() != &scene) {
        Engine::SceneNode& node = scene.CreateNode("AnimationTransform");
        node.KeepAcrossReload();
        shared = &node.AddComponent<AnimationTransform>();
        animationTransform = shared;
    }
    return *shared;
}

void AnimationTransform::Rotate(Engine::SceneNode& tfm, Engine::Vec3 forward, float time) {
    Shared(tfm.GetScene()).ThisRotate(tfm, forward, time);
}
void AnimationTransform::Move(Engine::SceneNode& tfm, Engine::Vec3 position, float time) {
    Shared(tfm.GetScene()).ThisMove(tfm, position, time);
}
void AnimationTransform::Jump(Engine::SceneNode& tfm, Engine::Vec3 position, float time, float height,
                              std::function<void()> onComplited) {
    Shared(tfm.GetScene()).ThisJump(tfm, position, nullptr, time, height, std::move(onComplited));
}
void AnimationTransform::Jump(Engine::SceneNode& tfm, Engine::SceneNode& position, float time, float height,
                              std::function<void()> onComplited) {
    // The target's present position goes along as the first goal, and the node itself lets the
    // task follow it.
    Shared(tfm.GetScene()).ThisJump(tfm, position.Position(), &position, time, height, std::move(onComplited));
}
void AnimationTransform::Scale(Engine::SceneNode& tfm, Engine::Vec3 scale, float time,
                               std::function<void()> complited) {
    Shared(tfm.GetScene()).ThisScale(tfm, scale, time, std::move(complited));
}
void AnimationTransform::MoveInCurve(Engine::SceneNode& tfm, float time, float height, float distance,
                                     Engine::Vec3 direction, float deltaY, Engine::KeyCurve curve,
                                     Engine::KeyCurve timeCurve, std::function<void()> onComplitedMove,
                                     std::function<void()> onComplited, std::function<void(float)> onUpdate,
                                     float waitTime) {
    Shared(tfm.GetScene())
        .ThisMoveInCurve(tfm, time, height, distance, direction, deltaY, std::move(curve), std::move(timeCurve),
                         std::move(onComplitedMove), std::move(onComplited), std::move(onUpdate), waitTime);
}

void AnimationTransform::ThisRotate(Engine::SceneNode& tfm, Engine::Vec3 forward, float time) {
    StartTask(AnimateRotate(tfm, forward, time));
}
void AnimationTransform::ThisMove(Engine::SceneNode& tfm, Engine::Vec3 position, float time) {
    StartTask(AnimateMove(tfm, position, time));
}
void AnimationTransform::ThisJump(Engine::SceneNode& tfm, Engine::Vec3 position, Engine::SceneNode* target,
                                  float time, float height, std::function<void()> onComplited) {
    StartTask(AnimateJump(tfm, position, target, time, height, std::move(onComplited)));
}
void AnimationTransform::ThisScale(Engine::SceneNode& tfm, Engine::Vec3 scale, float time,
                                   std::function<void()> complited) {
    StartTask(AnimateScale(tfm, scale, time, std::move(complited)));
}
void AnimationTransform::ThisMoveInCurve(Engine::SceneNode& tfm, float time, float height, float distance,
                                         Engine::Vec3 direction, float deltaY, Engine::KeyCurve curve,
                                         Engine::KeyCurve timeCurve, std::function<void()> onComplitedMove,
                                         std::function<void()> onComplited, std::function<void(float)> onUpdate,
                                         float waitTime) {
    StartTask(AnimateMoveInCurve(tfm, time, height, distance, direction, deltaY, std::move(curve),
                                 std::move(timeCurve), std::move(onComplitedMove), std::move(onComplited),
                                 std::move(onUpdate), waitTime));
}

float AnimationTransform::FrameTime() const { return GetRuntime().Clock().DeltaTime(); }

Engine::TimedTask AnimationTransform::AnimateRotate(Engine::Ref<Engine::SceneNode> tfm, Engine::Vec3 forward,
                                                    float time) {
    if (!tfm) co_return;
    const Engine::Vec3 start = tfm->Forward();
    float t = 0.0f;
    // A time of zero or less skips the loop, so the node faces its final direction inside the call
    // that started the task.
    while (t < time) {
        const float k = Eased(t, time);
        // The blended direction is added to the position read in this step, so the turn stays
        // right while another task moves the node.
        tfm->LookAt(tfm->Position() + (start + (forward - start) * k), Engine::Vec3::Up());
        t += FrameTime();
        co_await Engine::EndOfFrame();
        if (!tfm) co_return;
    }
    tfm->LookAt(tfm->Position() + forward, Engine::Vec3::Up());
}

Engine::TimedTask AnimationTransform::AnimateMove(Engine::Ref<Engine::SceneNode> tfm, Engine::Vec3 position,
                                                  float time) {
    if (!tfm) co_return;
    const Engine::Vec3 start = tfm->Position();
    float t = 0.0f;
    while (t < time) {
        // Each step is worked out from the fixed start, not from the last position, so uneven
        // frame times and rounding do not build up into an error.
        tfm->SetPosition(start + (position - start) * Eased(t, time));
        t += FrameTime();
        co_await Engine::EndOfFrame();
        // The node can be destroyed during the wait, so the reference is tested before its next
        // use.
        if (!tfm) co_return;
    }
    tfm->SetPosition(position);
}

Engine::TimedTask AnimationTransform::AnimateJump(Engine::Ref<Engine::SceneNode> tfm, Engine::Vec3 position,
                                                  Engine::Ref<Engine::SceneNode> target, float time, float height,
                                                  std::function<void()> onComplited) {
    if (!tfm) co_return;
    const Engine::Vec3 start = tfm->Position();
    // A target destroyed mid-jump leaves its last place as the goal: the jump lands there.
    Engine::Vec3 goal = position;
    float t = 0.0f;
    while (t < time) {
        // Reading the goal again bends the path towards a moving target, while the share of the
        // way still depends on time alone.
        if (target) goal = target->Position();
        Engine::Vec3 at = start + (goal - start) * Eased(t, time);
        // The arch is added on top of the straight path: from y 0 to y 4 with height 2, half time
        // gives 2 + 2 × 1 = 4. The division needs no guard, because the loop runs only for a time
        // above zero.
        at.y += height * JumpCurve().Evaluate(t / time);
        tfm->SetPosition(at);
        t += FrameTime();
        co_await Engine::EndOfFrame();
        if (!tfm) co_return;
    }
    // The target may have moved during the last wait, or the loop may have been skipped, so the
    // goal is read once more before landing.
    if (target) goal = target->Position();
    tfm->SetPosition(goal);
    // With a time of zero this runs before Jump returns to its caller.
    if (onComplited) onComplited();
}

Engine::TimedTask AnimationTransform::AnimateScale(Engine::Ref<Engine::SceneNode> tfm, Engine::Vec3 scale,
                                                   float time, std::function<void()> complited) {
    if (!tfm) co_return;
    const Engine::Vec3 start = tfm->LocalScale();
    float t = 0.0f;
    while (t < time) {
        tfm->SetLocalScale(start + (scale - start) * std::clamp(t / time, 0.0f, 1.0f));
        t += FrameTime();
        co_await Engine::EndOfFrame();
        if (!tfm) co_return;
    }
    tfm->SetLocalScale(scale);
    if (complited) complited();
}

Engine::TimedTask AnimationTransform::AnimateMoveInCurve(Engine::Ref<Engine::SceneNode> tfm, float time, float height,
                                                         float distance, Engine::Vec3 direction, float deltaY,
                                                         Engine::KeyCurve curve, Engine::KeyCurve timeCurve,
                                                         std::function<void()> onComplitedMove,
                                                         std::function<void()> onComplited,
                                                         std::function<void(float)> onUpdate, float waitTime) {
    if (!tfm) co_return;
    const Engine::Vec3 start = tfm->Position();
    float t = 0.0f;
    while (t < time) {
        // The vertical offset follows the curve unclamped, so an overshooting time curve lifts past the
        // end height while the run along the direction stops at its distance.
        const float k = timeCurve.Evaluate(t / time);
        // With distance 4, height 2 and deltaY 1, a k of 0.5 where the curve gives 1 makes a run
        // of 2 and a rise of 2 × 1 + 1 × 0.5 = 2.5.
        const float run = distance * std::clamp(k, 0.0f, 1.0f);
        const float rise = height * curve.Evaluate(k) + deltaY * std::clamp(k, 0.0f, 1.0f);
        tfm->SetPosition(start + direction * run + Engine::Vec3::Up() * rise);
        if (onUpdate) onUpdate(k);
        t += FrameTime();
        co_await Engine::EndOfFrame();
        if (!tfm) co_return;
    }
    // The end is placed with k = 1 itself, whatever timeCurve returns at 1, so the final spot does
    // not depend on the last frame.
    tfm->SetPosition(start + direction * distance + Engine::Vec3::Up() * (height * curve.Evaluate(1.0f) + deltaY));
    if (onUpdate) onUpdate(1.0f);
    if (onComplitedMove) onComplitedMove();
    co_await Engine::WaitSeconds(waitTime);
    // The node is tested again because it can be destroyed during waitTime; onComplitedMove has
    // already run by then.
    if (tfm && onComplited) onComplited();
}

}  // namespace OrvekGames::UI
