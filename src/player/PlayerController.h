#pragma once

#include <vector>

#include "config/GameConfig.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"
#include "platform/object/Layers.h"
#include "platform/object/Ref.h"
#include "platform/physics/RayHit.h"
#include "platform/reflect/Asset.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneNode.h"
#include "platform/tasks/Signal.h"
#include "player/JellyManager.h"
#include "player/KeyJellyObject.h"
#include "player/PlayerCameraController.h"
#include "player/PlayerInputManager.h"

namespace OrvekGames::Player {

/// Turns drag directions into arm shots. Each direction is offered to every arm in turn: an arm
/// near a free key object (a mine) shoots at it whatever the aim; an arm whose side the aim points
/// away from lets go; otherwise a fan of 21 rays around the aim finds the farthest reachable
/// surface, unless a ray meets a priority surface first. It also locks and unlocks the controls.
class PlayerController : public Engine::Component {
public:
    static constexpr int kFanHalfCount = 10;        // rays each side of the aim
    static constexpr float kFanStepDegrees = 9.0f;  // so the fan spans the half circle around the aim
    static constexpr float kReleaseDot = -0.25f;    // at or below, the aim points away from the arm's side
    static constexpr float kKeyReachSqr = 2500.0f;  // a free key object closer than 50 is taken
    static constexpr float kVibroPerDrag = 0.33f;
    static constexpr float kLightClickDistance = 25.0f;

    Engine::Ref<PlayerInputManager> inputManager;              // set in the editor
    Engine::LayerMask mask;                                    // layers shots can hit, set in the editor
    Engine::Asset<GameConfig> gameConfig;                      // for the vibration lengths, set in the editor
    Engine::Ref<PlayerCameraController> cameraController;      // set in the editor
    std::vector<Engine::Ref<JellyManager>> jellyManagers;      // the arms under this node, collected on creation
    std::vector<Engine::Ref<KeyJellyObject>> keyJellyObjects;  // active key objects, collected by StartControl
    float vibroTimer = 0.0f;                                   // haptic budget: grows with every drag, spent by a vibration
    float vibroDeltaTime = 0.5f;                               // budget a vibration needs

    Engine::Signal<> OnArmShot;      // an arm's tip set off towards a surface (or a mine)
    Engine::Signal<> OnArmStuck;     // a tip arrived and holds on
    Engine::Signal<> OnArmReleased;  // an arm that held something let go at the player's aim

    /// Controls are locked (by a freeze or fire effect).
    bool IsStoped() const { return isStoped; }

    /// Parks the camera at the room's vantage point.
    void Init(const Engine::SceneNode& pivot);
    /// Switches control on for the room: the camera glides in, the drag handler is subscribed once,
    /// and the key objects present now are collected.
    void StartControl();
    /// Ends control for the room: input off and handlers removed.
    void StopControll();
    /// Locks (true) or unlocks (false) the controls.
    void TriggerControll(bool isOn);
    /// The drag handler: offers the direction to every arm.
    void OnControl(Engine::Vec2 delta);

    /// What an arm does with a drag direction: nothing (no reachable surface, or it holds on),
    /// let go, or shoot at `hit` (a free key object's line of sight when `atKeyObject`).
    struct ArmAim {
        enum class Act { Nothing,
                         Release,
                         Shoot };
        Act act = Act::Nothing;
        bool atKeyObject = false;
        Engine::RayHit hit;
    };
    /// The world aim of a drag direction (unit, in the XY plane).
    static Engine::Vec3 AimOf(Engine::Vec2 delta) { return Engine::Vec3::FromXY(delta).Normalized(); }
    /// What `arm` would do with `aim` now, shooting nothing: the one decision both the drag handler
    /// and the aim guide read, so the guide shows exactly where a shot goes.
    ArmAim Decide(const JellyManager& arm, Engine::Vec3 aim);

    static void DescribeFields(Engine::TypeBuilder<PlayerController>& t);

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    bool FindKeyShot(const JellyManager& arm, Engine::RayHit& hit);
    bool CastShotFan(const JellyManager& arm, Engine::Vec3 aim, Engine::Vec3 side, Engine::RayHit& best);
    void RayCast(JellyManager& arm, const Engine::RayHit& hit);
    /// What an arm's flying shot carries: the arm, the mine it takes on (if any) and the hit.
    struct Shot {
        Engine::Ref<JellyManager> arm;
        Engine::Ref<Engine::Component> mine;
        Engine::RayHit hit;
    };
    /// The slot of `arm`'s shot: one per arm, as an arm has one flight at a time.
    size_t ShotSlot(JellyManager& arm);
    void OnShotProgress(size_t slot, float progress);
    void Vibrate(const JellyManager& arm, const Engine::RayHit& hit);
    void Unsubscribe();

    std::vector<Shot> shots;  // per arm, so the flight's callback is small enough not to allocate
    bool isStoped = false;
    Engine::SignalConnection startConnection;
    Engine::SignalConnection endConnection;
    Engine::SignalConnection controlConnection;
};

}  // namespace OrvekGames::Player
