#pragma once

namespace Engine {
class Collider;
}
namespace OrvekGames::Player {
class PlayerManager;
}

namespace OrvekGames::GamePlay {

/// How pickups tell the character's body from its arm tips.
class PickupContact {
public:
    /// The character whose body collider `other` is; null for an arm tip (a PointFollower on the
    /// collider's node) and for anything that is not part of the character's body.
    static Player::PlayerManager* BodyOf(const Engine::Collider& other);
};

}  // namespace OrvekGames::GamePlay
