#pragma once

#include <cstdint>
#include <vector>

#include "platform/object/Ref.h"
#include "platform/scene/SceneNode.h"

namespace OrvekGames::Player {

/// One ring of an arm's tube: the ring node and the tube vertices bound to it, each with its angle
/// around the ring. Built once when the arm is built; read every frame.
struct JellyNode {
    int32_t index = 0;                    // position in the chain, 0 at the shoulder
    std::vector<int32_t> indexes;         // tube vertices bound to this ring
    std::vector<float> angles;            // for each of indexes, its angle around the ring in radians, in (−π, π]
    Engine::Ref<Engine::SceneNode> node;  // the ring node, "Node_<index>"
    float delta = 0.0f;                   // sideways offset of the ring node (the wiggle)
};

}  // namespace OrvekGames::Player
