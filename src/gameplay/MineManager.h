#pragma once

#include <cstdint>
#include <vector>

#include "platform/object/Ref.h"
#include "platform/physics/Collider.h"
#include "platform/reflect/Reflect.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/scene/SceneNode.h"
#include "platform/tasks/Signal.h"
#include "platform/tasks/TimedTask.h"
#include "player/KeyJellyObject.h"

namespace OrvekGames::GamePlay {

class WallManager;

/// A mine the arms carry to a breakable wall. An arm near it takes it on the next drag and carries
/// it at its tip; when the carried mine touches a wall that has no mine yet, it sticks to the wall's
/// face, counts down three seconds with haptic pulses and blows the wall apart. The mines held are
/// counted by the character (PlayerManager::HeldMines), room by room.
class MineManager : public Player::KeyJellyObject {
public:
    static constexpr float kCountdownStep = 1.0f;  // seconds between pulses; three of them before the blast
    static constexpr float kTailSeconds = 0.5f;    // the effect plays on this long before both go
    static constexpr int64_t kPulseMilliseconds = 150;
    static constexpr int64_t kBlastMilliseconds = 300;
    static constexpr float kFuseBlinkPeriod = 0.25f;  // seconds the fuse stays lit, then dark
    static constexpr int kMostPerRoom = 32;           // the content check refuses a file with more

    Engine::Ref<Engine::Collider> checkCollider;     // the trigger that meets walls (set in the editor)
    float force = 50.0f;                             // strength of the blast
    Engine::Ref<Engine::ParticleEffect> boomEffect;  // the explosion (set in the editor)
    Engine::Ref<Engine::SceneNode> fuse;             // optional: blinks while the mine counts down

    /// An arm took the mine.
    Engine::Signal<> OnTakeMine;
    /// The mine was set on a wall: the countdown has begun.
    Engine::Signal<> OnSetMine;

    /// Taken by an arm: records it, marks the mine connected and raises OnTakeMine.
    void SetJelly(Player::JellyManager& arm) override;
    /// The mine sits on a wall, counting down (or has gone off).
    bool IsPlaced() const { return placed; }

    static void DescribeFields(Engine::TypeBuilder<MineManager>& t);

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerStay(Engine::Collider& other) override;

private:
    void TouchWall(Engine::Collider& other);
    Engine::TimedTask WaitAndSetupBomb(Engine::Ref<WallManager> wall);
    void SetSolidsEnabled(bool enabled);

    Engine::TimedTask countdown;
    // Found at creation, so taking the mine and the blast search nothing in play.
    std::vector<Engine::Ref<Engine::Collider>> solids;  // the shell's colliders, off while carried
    std::vector<Engine::Ref<Engine::MeshRenderer>> looks;
    bool placed = false;
    float fuseClock = 0.0f;
};

}  // namespace OrvekGames::GamePlay
