#pragma once

#include "platform/math/Vec3.h"
#include "platform/object/Ref.h"
#include "platform/physics/RigidBody.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Component.h"

namespace OrvekGames::Player {

class PlayerManager;

/// Marks a collider of the character's body: level objects find the character through it, and
/// wind pushes the body it belongs to.
class PlayerHitManager : public Engine::Component {
public:
    Engine::Ref<PlayerManager> playerManager;  // set in the editor
    Engine::Ref<Engine::RigidBody> body;       // set in the editor

    PlayerManager* GetPlayerManager() const { return playerManager.Get(); }
    /// Pushes the body with a continuous force (scaled by the physics step).
    void AddForce(Engine::Vec3 force);

    static void DescribeFields(Engine::TypeBuilder<PlayerHitManager>& t);
};

}  // namespace OrvekGames::Player
