#pragma once

// The physics module as game code sees it: bodies, colliders, hinges, raycasts, layers and the
// debug view. Reach the world of a component with GetRuntime().Physics().
//
//   RayHit hit;
//   if (GetRuntime().Physics().Raycast(pivot, aim, hit, 100.0f, mask)) { ... hit.node ... }
//
// Layers: nodes carry a layer index; masks are built from names at load
// (Layers::MaskOf({"Solid", "Movable"})) or read from content files as lists of names.

#include "platform/object/Layers.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/DebugLine.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RayHit.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
