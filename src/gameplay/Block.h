#pragma once

#include "platform/math/Vec3.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Component.h"

namespace OrvekGames::GamePlay {

/// A room's building block (ground, beam, wall): its one `size` is the edge lengths of both the
/// box collider and the box mesh on its node, so the wall a player sees is the wall an arm holds.
/// It writes them when it is created, before the collider joins the world and before the mesh is
/// built (`Props/Block` lists it first); sizes written on the collider or the mesh are replaced.
class Block : public Engine::Component {
public:
    // Thinner than a tenth of a unit is no wall (the physics margin is 0.04 a side); a room spans
    // a few hundred units.
    static constexpr double kMinEdge = 0.1;
    static constexpr double kMaxEdge = 10000.0;

    Engine::Vec3 size = {10, 10, 30};  // full edge lengths along the node's axes

    static void DescribeFields(Engine::TypeBuilder<Block>& t);

protected:
    void OnCreate() override;
};

}  // namespace OrvekGames::GamePlay
