#pragma once

#include "platform/object/Ref.h"
#include "platform/reflect/Reflect.h"
#include "platform/render/ParticleEffect.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneNode.h"

namespace Engine {
class SphereCollider;
}

namespace OrvekGames::GamePlay {

/// A star pickup of a room; the room load counts the active ones as the room's star total. The
/// character's body takes it (arm tips pass through): the star is hidden and stops reacting at
/// once, its effect plays, and its object goes a second later so the effect can finish.
class StarManager : public Engine::Component {
public:
    static constexpr float kDestroyDelay = 1.0f;  // seconds the effect gets after the star is taken

    Engine::Ref<Engine::ParticleEffect> particle;  // played when taken (set in the editor)
    Engine::Ref<Engine::SceneNode> star;           // the visible star, hidden when taken (set in the editor)

    /// The star was taken and is waiting for its object to go.
    bool IsTaken() const { return taken; }

    static void DescribeFields(Engine::TypeBuilder<StarManager>& t);

protected:
    void OnCreate() override;
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    Engine::Ref<Engine::SphereCollider> trigger;
    bool taken = false;
};

}  // namespace OrvekGames::GamePlay
