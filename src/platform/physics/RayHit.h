#pragma once

#include "platform/math/Vec3.h"
#include "platform/object/Ref.h"

namespace Engine {

class Collider;
class RigidBody;
class SceneNode;

/// What a ray met first: where, facing which way, how far along the ray, and whose collider.
/// The handles read as null once their objects are destroyed, so a hit may be kept across frames.
struct RayHit {
    Vec3 point;          // world position of the hit
    Vec3 normal;         // world surface normal at the hit, unit length
    float distance = 0;  // |point − origin|
    Ref<Collider> collider;
    Ref<RigidBody> body;  // the body the collider belongs to, if any
    Ref<SceneNode> node;  // the body's node when there is a body, else the collider's own node
};

}  // namespace Engine
