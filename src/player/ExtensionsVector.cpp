/*
 * Converts points between world space and a node's position and rotation, so that the two
 * functions undo each other.
 */
#include "player/ExtensionsVector.h"

#include "platform/scene/SceneNode.h"

namespace OrvekGames::Player {

using Engine::Vec3;

Vec3 ExtensionsVector::ToLocal(const Vec3& worldPos, const Engine::SceneNode& parent) {
    const Engine::Quat rotation = parent.Rotation();
    const Vec3 d = worldPos - parent.Position();
    // The rotated axes are perpendicular unit vectors, so these dot products apply the inverse
    // rotation.
    return {Vec3::Dot(d, rotation * Vec3::Right()), Vec3::Dot(d, rotation * Vec3::Up()),
            Vec3::Dot(d, rotation * Vec3::Forward())};
}

Vec3 ExtensionsVector::ToWorld(const Vec3& localPos, const Engine::SceneNode& parent) {
    const Engine::Quat rotation = parent.Rotation();
    return parent.Position() + rotation * Vec3::Right() * localPos.x + rotation * Vec3::Up() * localPos.y +
           rotation * Vec3::Forward() * localPos.z;
}

}  // namespace OrvekGames::Player
