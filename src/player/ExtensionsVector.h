#pragma once

#include "platform/math/Vec3.h"

namespace Engine {
class SceneNode;
}

namespace OrvekGames::Player {

/// Conversions between world positions and a node's frame that ignore the node's scale, so a
/// local offset keeps its world length (the grab point keeps its spot on a scaled wall).
class ExtensionsVector {
public:
    /// (d·R, d·U, d·F) with d = worldPos − the parent's world position and R, U, F its world axes.
    static Engine::Vec3 ToLocal(const Engine::Vec3& worldPos, const Engine::SceneNode& parent);
    /// The parent's world position + x·R + y·U + z·F.
    static Engine::Vec3 ToWorld(const Engine::Vec3& localPos, const Engine::SceneNode& parent);
};

}  // namespace OrvekGames::Player
