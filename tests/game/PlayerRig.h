#pragma once
// A small character built in code for the player tests: one body, arms with shoulder anchors and
// grab points, the controller and the touch input, and static walls to shoot at.

#include <string>

#include "platform/core/Runtime.h"
#include "platform/object/Layers.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Scene.h"
#include "player/JellyManager.h"
#include "player/PlayerController.h"
#include "player/PlayerInputManager.h"
#include "player/PointFollower.h"

namespace PlayerTesting {

using namespace Engine;
using namespace OrvekGames::Player;

constexpr double kFrame = 1.0 / 60.0;

struct RigArm {
    JellyManager* jelly = nullptr;
    PointFollower* follower = nullptr;
    SceneNode* shoulder = nullptr;
};

class PlayerRig {
public:
    explicit PlayerRig(Runtime& rt) : runtime(rt), scene(rt.GetScene()) {
        root = &scene.CreateNode("Player");
        root->SetActive(false);  // components wake in order once everything is wired
        bodyNode = &scene.CreateNode("Body", root);
        bodyNode->SetLayer(Layers::NameToLayer("Player"));
        body = &bodyNode->AddComponent<RigidBody>();
        body->SetUseGravity(false);
        body->LockToPlane();
        bodyNode->AddComponent<SphereCollider>().SetRadius(2.0f);
        input = &scene.CreateNode("Input").AddComponent<PlayerInputManager>();
    }

    /// An arm whose natural direction is `direction` (in the XY plane), its shoulder at `shoulderOffset`
    /// from the body and its grab point resting 2 units further along the direction.
    RigArm AddArm(const std::string& name, Vec3 direction, Vec3 shoulderOffset = {}) {
        RigArm arm;
        arm.shoulder = &scene.CreateNode("Shoulder" + name, bodyNode);
        arm.shoulder->SetLocalPosition(shoulderOffset);
        SceneNode& grab = scene.CreateNode("Grab" + name, bodyNode);
        grab.SetLayer(Layers::NameToLayer("ArmTip"));
        grab.SetLocalPosition(shoulderOffset + direction * 2.0f);
        arm.follower = &grab.AddComponent<PointFollower>();

        SceneNode& armNode = scene.CreateNode("Arm" + name, root);
        armNode.SetPosition(bodyNode->Position());
        SceneNode& nodes = scene.CreateNode("Nodes", &armNode);
        SceneNode& facing = scene.CreateNode("Direction", &armNode);
        facing.SetRotation(Quat::LookRotation(direction, Vec3::Forward()));
        SceneNode& p1 = scene.CreateNode("P1" + name, root);
        SceneNode& p2 = scene.CreateNode("P2" + name, root);
        p1.SetPosition(bodyNode->Position() + shoulderOffset);
        p2.SetPosition(grab.LocalPosition() + bodyNode->Position());

        arm.jelly = &armNode.AddComponent<JellyManager>();
        JellyManager& j = *arm.jelly;
        arm.follower->jellyManager = j;
        j.nodesContent = nodes;
        j.direction = facing;
        j.point1 = p1;
        j.point2 = p2;
        j.body = *body;
        j.bodyHead = *body;
        j.point1Follower = *arm.shoulder;
        j.point2Follower = grab;
        j.lastPointFollower = *arm.follower;
        j.mask = Layers::MaskOf({"Solid", "Movable"});
        j._countH = 4;
        j._countR = 6;
        j._radius = 0.1f;
        j.minRadius = 0.2f;
        j._smoothCurve = KeyCurve::Constant(0, 1, 1);
        j._lenghtCurve = KeyCurve::Constant(0, 4, 1);
        j._moveCurve = KeyCurve::Constant(0, 1, 1);
        return arm;
    }

    /// The controller on the character's root (collects the arms made so far), then wakes everything.
    PlayerController& AddControllerAndWake() {
        controller = &root->AddComponent<PlayerController>();
        controller->inputManager = *input;
        controller->mask = Layers::MaskOf({"Solid", "Movable", "Mine"});
        root->SetActive(true);
        return *controller;
    }
    void Wake() { root->SetActive(true); }

    /// A static box on the Solid layer.
    BoxCollider& Wall(Vec3 centre, Vec3 size, const std::string& name = "Wall") {
        SceneNode& wall = scene.CreateNode(name);
        wall.SetLayer(Layers::NameToLayer("Solid"));
        wall.SetPosition(centre);
        BoxCollider& box = wall.AddComponent<BoxCollider>();
        box.SetSize(size);
        return box;
    }

    void Frames(int count, double frameTime = kFrame) {
        for (int i = 0; i < count; ++i) runtime.Frame(frameTime);
    }

    Runtime& runtime;
    Scene& scene;
    SceneNode* root = nullptr;
    SceneNode* bodyNode = nullptr;
    RigidBody* body = nullptr;
    PlayerInputManager* input = nullptr;
    PlayerController* controller = nullptr;
};

}  // namespace PlayerTesting
