#pragma once

// Placeholder until the physics module lands: the frame's physics hooks.

namespace Engine {

class Runtime;

/// The simulated world of rigid bodies, colliders and joints.
class PhysicsWorld {
public:
    explicit PhysicsWorld(Runtime& runtime);
    ~PhysicsWorld();

    /// One fixed step of the simulation.
    void Step(float dt);
    /// Raises trigger enter / stay / exit gathered in the last step, outside the solver.
    void DispatchTriggers();

private:
    Runtime& runtime_;
};

}  // namespace Engine
