#include "platform/physics/PhysicsWorld.h"

namespace Engine {

PhysicsWorld::PhysicsWorld(Runtime& runtime) : runtime_(runtime) {}
PhysicsWorld::~PhysicsWorld() = default;
void PhysicsWorld::Step(float) {}
void PhysicsWorld::DispatchTriggers() {}

}  // namespace Engine
