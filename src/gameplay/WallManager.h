#pragma once

#include <vector>

#include "platform/math/Vec3.h"
#include "platform/object/Ref.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Component.h"

namespace OrvekGames::GamePlay {

/// A wall that a mine breaks: it takes one mine, and the blast switches its blocking colliders off,
/// throws its pre-cut pieces loose, makes every arm let go and knocks the character back.
class WallManager : public Engine::Component {
public:
    static constexpr float kBlastRadius = 100.0f;
    static constexpr float kUpwardModifier = 3.0f;
    static constexpr float kPlayerShare = 0.25f;  // of the blast's strength that reaches the character

    std::vector<Engine::Ref<Engine::Collider>> colliders;  // the blocking colliders (set in the editor)
    /// Local x of the wall's faces, where a mine sits: the wall's thickness axis is its local x.
    float faceDistance = 0.15f;

    /// A mine has been set on the wall (a wall takes one).
    bool IsSetuped() const { return isSetuped; }
    void SetSetuped(bool setuped) { isSetuped = setuped; }
    /// The wall has been blown apart.
    bool IsBroken() const { return broken; }

    /// Breaks the wall with a blast of `force` at `position`.
    void SetupBomb(Engine::Vec3 position, float force);

    static void DescribeFields(Engine::TypeBuilder<WallManager>& t);

protected:
    void OnCreate() override;

private:
    std::vector<Engine::Ref<Engine::RigidBody>> pieces;  // found at creation: the blast searches nothing
    bool isSetuped = false;
    bool broken = false;
};

}  // namespace OrvekGames::GamePlay
