/*
 * Gives a physics test an engine runtime with its scene and physics world, builders that place
 * colliders and bodies in that scene, and a component that writes down trigger callbacks. A test
 * builds its nodes, adds a log to each node it wants to listen on, advances time with Frames and
 * then reads the log or queries the world. A collider built without a RigidBody is static; the
 * dynamic builders add the body and set its mass.
 */
#pragma once

// A headless runtime and small builders for bodies and colliders, stepped one fixed step per
// frame.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/device/FrameClock.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"

namespace PhysicsTesting {

using namespace Engine;

/// Counts and records the trigger callbacks its node receives.
class TriggerLog : public Component {
public:
    struct Entry {
        char phase;  // 'E'nter, 'S'tay, e'X'it
        // Kept as a bare address to compare with a known collider. It does not keep the collider
        // alive, so don't follow it once that collider may have been destroyed.
        const Collider* other;
    };
    std::vector<Entry> entries;
    std::function<void(Collider&)> onEnter;
    std::string* journal = nullptr;  // also gets every phase, for logs that may be destroyed

    int Count(char phase) const {
        int n = 0;
        for (const Entry& e : entries) n += e.phase == phase ? 1 : 0;
        return n;
    }
    /// The phases in order with runs of stays squeezed to one: "ESX" for enter, stays, exit.
    std::string Pattern() const {
        // Only stays are squeezed, so a repeated enter or exit remains visible: E, S, S, X, E
        // becomes "ESXE". Use Count for the raw number of stays.
        std::string out;
        for (const Entry& e : entries) {
            if (!out.empty() && out.back() == 'S' && e.phase == 'S') continue;
            out += e.phase;
        }
        return out;
    }

protected:
    void OnTriggerEnter(Collider& other) override {
        // Noted before the callback runs, so an onEnter that destroys this very node still leaves
        // its 'E' behind.
        Note('E', other);
        if (onEnter) onEnter(other);
    }
    void OnTriggerStay(Collider& other) override { Note('S', other); }
    void OnTriggerExit(Collider& other) override { Note('X', other); }

private:
    void Note(char phase, Collider& other) {
        entries.push_back({phase, &other});
        if (journal) *journal += phase;
    }
};

class PhysicsFixture : public ::testing::Test {
protected:
    // Must stay declared above the two references below: members are initialised in order, and
    // both are taken from it.
    Runtime runtime;
    Scene& scene = runtime.GetScene();
    PhysicsWorld& world = runtime.Physics();

    SceneNode& MakeNode(const std::string& name, Vec3 position, SceneNode* parent = nullptr) {
        SceneNode& node = scene.CreateNode(name, parent);
        // A world position even under a parent: a child made at x = 0.8 below a root at x = 3
        // stands at 0.8, not 3.8.
        node.SetPosition(position);
        return node;
    }
    BoxCollider& AddBox(SceneNode& node, Vec3 size, bool trigger = false) {
        BoxCollider& box = node.AddComponent<BoxCollider>();
        box.SetSize(size);
        box.SetTrigger(trigger);
        return box;
    }
    SphereCollider& AddSphere(SceneNode& node, float radius, bool trigger = false) {
        SphereCollider& sphere = node.AddComponent<SphereCollider>();
        sphere.SetRadius(radius);
        sphere.SetTrigger(trigger);
        return sphere;
    }
    SceneNode& StaticBox(const std::string& name, Vec3 position, Vec3 size, bool trigger = false) {
        SceneNode& node = MakeNode(name, position);
        AddBox(node, size, trigger);
        return node;
    }
    RigidBody& DynamicBox(const std::string& name, Vec3 position, Vec3 size, float mass = 1) {
        SceneNode& node = MakeNode(name, position);
        AddBox(node, size);
        RigidBody& body = node.AddComponent<RigidBody>();
        body.SetMass(mass);
        return body;
    }
    RigidBody& DynamicSphere(const std::string& name, Vec3 position, float radius, float mass = 1) {
        SceneNode& node = MakeNode(name, position);
        AddSphere(node, radius);
        RigidBody& body = node.AddComponent<RigidBody>();
        body.SetMass(mass);
        return body;
    }
    /// Frames of exactly one fixed step each.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) runtime.Frame(FrameClock::kFixedStep);
    }
};

}  // namespace PhysicsTesting
