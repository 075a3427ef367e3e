#pragma once

#include "platform/math/Vec3.h"
#include "platform/object/Ref.h"
#include "platform/reflect/Reflect.h"
#include "platform/render/Camera.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneNode.h"
#include "platform/tasks/TimedTask.h"

namespace OrvekGames::Player {

/// Moves the game camera: parked at the room's vantage point while the start screen shows, a 1.5 s
/// glide to its place behind the character when play starts, then a fast catch-up every frame that
/// keeps the offset it had from the character as authored. It never turns the camera.
class PlayerCameraController : public Engine::Component {
public:
    static constexpr float kGlideTime = 1.5f;
    static constexpr float kIntroMoveTime = 0.6f;   // from the vantage point to the view of the friend
    static constexpr float kIntroHoldTime = 1.0f;   // the friend in view before the glide to the toy
    static constexpr float kFollowRate = 20.0f;     // share of the gap closed per second (clamped per frame)
    static constexpr float kShakeTime = 0.3f;       // seconds a hit shakes the view
    static constexpr float kShakeAmplitude = 0.8f;  // world units at the start of a shake

    Engine::Ref<Engine::Camera> playerCamera;  // the game camera, set in the editor
    Engine::Ref<Engine::SceneNode> player;     // the body the camera follows, set in the editor
    Engine::Vec3 deltaPosition;                // camera minus player, as authored, taken by Init
    bool isInited = false;                     // the glide has ended and following is on

    /// Records the authored offset from the character, then parks the camera at `pivot`.
    void Init(const Engine::SceneNode& pivot);
    /// Starts the glide from wherever the camera is to its place behind the character.
    void StartControl();
    /// Shows `sight` (the friend) first: the camera moves to frame it as it frames the character,
    /// holds there, then glides to the character as StartControl does. A touch on the game (not one
    /// the UI takes) cuts it short to that glide. Only the camera moves: control is not delayed.
    void Introduce(Engine::SceneNode& sight);
    /// Follows `sight` instead of the character (a ghost showing the way) until called with null; the
    /// camera glides between the two as it follows.
    void Watch(Engine::SceneNode* sight) { watched = sight; }
    bool IsIntroducing() const { return intro && !intro.Done(); }
    /// A short, gentle shake of the view (a hit), fading out over kShakeTime; a new one restarts it.
    /// It rides on top of the following and never moves where the camera follows to.
    void Shake();
    bool IsShaking() const { return shakeLeft > 0.0f; }

    static void DescribeFields(Engine::TypeBuilder<PlayerCameraController>& t);

protected:
    void OnAfterFrame() override;

private:
    Engine::TimedTask Glide();
    Engine::TimedTask Intro(Engine::Ref<Engine::SceneNode> sight);
    bool Touched() const;
    Engine::Vec3 Target() const;
    Engine::Ref<Engine::SceneNode> watched;

    Engine::Vec3 NextShakeOffset(float frameTime);

    Engine::TimedTask glide;
    Engine::TimedTask intro;
    Engine::Vec3 shakeOffset;  // what the shake added to the camera's position last frame
    float shakeLeft = 0.0f;
    float shakePhase = 0.0f;
};

}  // namespace OrvekGames::Player
