/*
 * Builds one arm as a tube of quads, then drives it on two clocks. Init goes through BuildArm,
 * which makes the ring nodes, then the tube, then ties tube vertices to rings. In the frame update
 * the curve's ends follow their anchors, the curve is rebuilt and UpdateRings lays rings and
 * vertices along it. In the physics step a holding arm pulls like a spring and may let go. Both
 * paths share the grab point, lastPointFollower, and the connected collider, which decides whether
 * the arm holds on or eases home.
 */
#include "player/JellyManager.h"

#include <cmath>
#include <string>

#include "gameplay/MineManager.h"
#include "platform/core/Runtime.h"
#include "platform/device/Log.h"
#include "platform/math/Mathf.h"
#include "platform/math/Trig.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/scene/Scene.h"
#include "player/KeyJellyObject.h"

namespace OrvekGames::Player {

using Engine::Quat;
using Engine::SceneNode;
using Engine::Vec2;
using Engine::Vec3;
namespace Mathf = Engine::Mathf;

namespace {

// Mines are key objects; reached through the base so that a mine type without that base yet
// still builds (it is then simply never marked as taken by an arm).
KeyJellyObject* AsKeyObject(GamePlay::MineManager& mine) {
    // Gives null for a mine type that does not derive from KeyJellyObject; AddMine then has only
    // its own list to refuse a duplicate.
    return dynamic_cast<KeyJellyObject*>(static_cast<Engine::Component*>(&mine));
}

}  // namespace

void JellyManager::DescribeFields(Engine::TypeBuilder<JellyManager>& t) {
    t.Field("quadTemplate", &JellyManager::quadTemplate)
        .Field("nodesContent", &JellyManager::nodesContent)
        .Field("_lenghtCurve", &JellyManager::_lenghtCurve)
        .Field("_smoothCurve", &JellyManager::_smoothCurve)
        .Field("_moveCurve", &JellyManager::_moveCurve)
        .Field("_radius", &JellyManager::_radius)
        .Field("_countR", &JellyManager::_countR)
        .Field("_countH", &JellyManager::_countH)
        .Field("minRadius", &JellyManager::minRadius)
        .Field("force", &JellyManager::force)
        .Field("point1", &JellyManager::point1)
        .Field("point2", &JellyManager::point2)
        .Field("direction", &JellyManager::direction)
        .Field("body", &JellyManager::body)
        .Field("bodyHead", &JellyManager::bodyHead)
        .Field("point1Follower", &JellyManager::point1Follower)
        .Field("point2Follower", &JellyManager::point2Follower)
        .Field("lastPointFollower", &JellyManager::lastPointFollower)
        .Field("mask", &JellyManager::mask);
}

void JellyManager::OnCreate() {
    mines.clear();
    // Room for every mine a room may hold, so taking one in play allocates nothing.
    mines.reserve(GamePlay::MineManager::kMostPerRoom);
    // Taken once here, so GetDirection keeps this value however the body turns later. Without a
    // direction node it is the world forward axis.
    naturalDirection = direction ? direction->Forward() : Vec3::Forward();
}

Vec3 JellyManager::GetPivot() const { return point1Follower->Position(); }

// Casts from the head body's centre to the pivot and steps back from the first hit. With the pivot
// 1.0 away and a wall at 0.6, the result lies 0.55 from the centre. A wall at 0.03 would give a
// negative distance, so it is held at 0 and the centre itself is returned.
Vec3 JellyManager::ShotOrigin(Engine::LayerMask solids) const {
    const Vec3 pivot = GetPivot();
    const Vec3 centre = bodyHead->Node().Position();
    const Vec3 outward = pivot - centre;
    const float length = outward.Magnitude();
    // This return also keeps the division below from a zero length when centre and pivot coincide.
    if (length <= kShotOriginGap) return pivot;
    const Vec3 along = outward / length;
    Engine::RayHit wall;
    if (!GetRuntime().Physics().Raycast(centre, along, wall, length, solids)) return pivot;
    const float before = wall.distance > kShotOriginGap ? wall.distance - kShotOriginGap : 0.0f;
    return centre + along * before;
}

Vec3 JellyManager::GetFollowerDirection() const {
    return (lastPointFollower->Node().Position() - GetPivot()).Normalized();
}

// --- building -------------------------------------------------------------------------------

void JellyManager::Init(const Engine::Asset<Engine::Material>& material) {
    BuildArm(material);
    if (isStart) UpdateRings();
}

const char* JellyManager::MissingReference() const {
    if (!nodesContent) return "nodesContent";
    if (!point1) return "point1";
    if (!point2) return "point2";
    if (!body) return "body";
    if (!bodyHead) return "bodyHead";
    if (!point1Follower) return "point1Follower";
    if (!point2Follower) return "point2Follower";
    if (!lastPointFollower) return "lastPointFollower";
    return nullptr;
}

// The order matters: jellyHeight is measured before rings and tube are sized from it, and the
// rings must exist before BuildTube counts and binds them.
void JellyManager::BuildArm(const Engine::Asset<Engine::Material>& material) {
    // A broken character is a content fault: the arm stays inert instead of taking the game down.
    if (const char* missing = MissingReference()) {
        Engine::Log::Error("JellyManager on '" + Node().Path() + "': '" + missing + "' is not set; the arm stays still");
        return;
    }
    // Init, OnUpdate and OnFixedStep test this flag, so they skip an arm that returned above.
    isStart = true;
    Engine::Scene& scene = GetScene();

    // The tube's vertices are written relative to this node's position, so it must keep an identity
    // world rotation and unit scale: it is made at the world origin and keeps that pose.
    SceneNode& meshNode = scene.CreateNode("Mesh");
    meshNode.SetParent(&Node(), true);
    meshTransform = meshNode;

    PointFollower& follower = *lastPointFollower;
    follower.Node().SetParent(&body->Node(), true);
    follower.SetInitParent(body->Node());
    // Read after the reparenting, so the rest pose is in the body's frame. EaseGrabPointHome
    // writes it back as a local pose, which fits only under that same parent.
    fpStrPosition = follower.Node().LocalPosition();
    fpStrRotation = follower.Node().LocalRotation();

    jellyHeight = Vec3::Distance(point1->Position(), point2->Position());

    positions = {point1, point2};
    points = positions;
    curve.CreateCurve(points);

    BuildRingNodes(_countH);
    jellyMesh = BuildTube(_radius, _countR, material);
}

// Stands countH + 1 upright rings at equal steps: with jellyHeight 11 and countH 10 the step is 1
// and the rings sit 0 to 10 above nodesContent. The step must stay equal to segH in BuildTube, or
// the quad edges miss the ring heights and BindVertices finds no match. A countH below 1 leaves no
// rings, and so an empty tube.
void JellyManager::BuildRingNodes(int32_t countH) {
    jellyNodes.clear();
    if (countH < 1) return;
    Engine::Scene& scene = GetScene();
    const float step = jellyHeight / static_cast<float>(countH + 1);
    const Vec3 bottom = nodesContent->Position();
    jellyNodes.reserve(static_cast<size_t>(countH) + 1);
    for (int32_t k = 0; k <= countH; ++k) {
        SceneNode& ring = scene.CreateNode("Node_" + std::to_string(k), nodesContent.Get());
        ring.SetPosition(bottom + Vec3::Up() * (step * static_cast<float>(k)));
        ring.SetRotation(Quat::Identity());
        JellyNode jelly;
        jelly.index = k;
        jelly.node = ring;
        jellyNodes.push_back(std::move(jelly));
    }
}

// Falls back to the built-in quad when there is no template, no mesh renderer in its copy, or no
// mesh on that renderer.
std::shared_ptr<const Engine::Mesh> JellyManager::QuadMesh() const {
    if (const Engine::Template* source = quadTemplate.Get()) {
        // A temporary copy of the template lends its quad; the mesh outlives the copy.
        Engine::Scene& scene = GetScene();
        SceneNode& copy = scene.Instantiate(*source);
        std::shared_ptr<const Engine::Mesh> mesh;
        if (auto* renderer = copy.GetComponentInChildren<Engine::MeshRenderer>(true)) mesh = renderer->GetMesh();
        scene.Destroy(copy);
        if (mesh) return mesh;
    }
    return Engine::Primitives::Shared(Engine::PrimitiveKind::Quad, Engine::PrimitiveShape{});
}

std::shared_ptr<Engine::Mesh> JellyManager::BuildTube(float radius, int32_t countR,
                                                      const Engine::Asset<Engine::Material>& material) {
    auto mesh = std::make_shared<Engine::Mesh>();
    mesh->SetDynamic(true);
    const size_t n = jellyNodes.size();
    // With fewer than two rings or no sides the mesh stays empty but still gets its renderer, so
    // the per-frame code has a mesh to work on.
    if (n >= 2 && countR > 0) {
        const std::shared_ptr<const Engine::Mesh> quad = QuadMesh();
        const int32_t rows = static_cast<int32_t>(n) - 1;
        const float segH = jellyHeight / static_cast<float>(n);
        const float alpha = 2.0f * Mathf::kPi / static_cast<float>(countR);
        const float r = Mathf::Max(minRadius, radius);
        // Wide enough for neighbouring flat sides to meet at their vertical edges: with 8 sides
        // alpha is 45 degrees, and at r = 0.5 the width is 2 × 0.5 × tan(22.5°), about 0.414.
        const float w = 2.0f * r * Engine::Trig::Tan(alpha / 2.0f);
        const Vec3 origin = Node().Position();
        const Vec3 right = Node().Right();
        const Vec3 forward = Node().Forward();
        const Vec3 up = Vec3::Up();
        const Vec3 scale{w, segH, 1.0f};

        std::vector<Vec3> vertices, normals;
        std::vector<Vec2> uvs;
        std::vector<uint32_t> indices;
        const size_t quads = static_cast<size_t>(rows) * static_cast<size_t>(countR);
        vertices.reserve(quads * quad->Positions().size());
        normals.reserve(vertices.capacity());
        uvs.reserve(vertices.capacity());
        indices.reserve(quads * quad->Indices().size());
        for (int32_t i = 0; i < rows; ++i) {
            // The half step centres the quad between two ring heights, so its bottom and top edges
            // land on ring i and ring i + 1.
            const Vec3 axisPoint = origin + up * (segH * (static_cast<float>(i) + 0.5f));
            for (int32_t j = 0; j < countR; ++j) {
                const float a = static_cast<float>(j) * alpha;
                const Vec3 centre = axisPoint + right * (r * Engine::Trig::Sin(a)) + forward * (r * Engine::Trig::Cos(a));
                // Turned to face the axis: the quad's front, which faces away from its forward, looks out.
                const Quat turn = Quat::LookRotation(axisPoint - centre, up);
                const auto first = static_cast<uint32_t>(vertices.size());
                for (size_t v = 0; v < quad->Positions().size(); ++v) {
                    vertices.push_back(centre + turn * Vec3::Scale(quad->Positions()[v], scale));
                    const Vec3 n0 = v < quad->Normals().size() ? quad->Normals()[v] : Vec3::Back();
                    // Normals are divided by the scale where positions are multiplied, which keeps
                    // them perpendicular to an unevenly stretched surface. The division changes
                    // their length, hence the normalising.
                    normals.push_back((turn * Vec3{n0.x / scale.x, n0.y / scale.y, n0.z / scale.z}).Normalized());
                    uvs.push_back(v < quad->Uvs().size() ? quad->Uvs()[v] : Vec2{});
                }
                // The quad's indices count from its own first vertex, so they are shifted by the
                // vertices already written: the second copy of a four-vertex quad starts at 4.
                for (uint32_t index : quad->Indices()) indices.push_back(first + index);
            }
        }
        mesh->Set(std::move(vertices), std::move(normals), std::move(uvs), std::move(indices));
    }
    auto& renderer = meshTransform->AddComponent<Engine::MeshRenderer>();
    renderer.SetMesh(mesh);
    renderer.SetMaterials({material});
    // BindVertices reads jellyMesh, so it must be set before that call; BuildArm's own assignment
    // comes too late.
    jellyMesh = mesh;
    BindVertices();
    return mesh;
}

// Ties vertices to rings by height alone and stores the angle at which UpdateRings puts them back.
// This relies on the built pose, with upright rings and the mesh node at the world origin, where
// mesh and world coordinates agree.
void JellyManager::BindVertices() {
    const std::vector<Vec3>& vertices = jellyMesh->Positions();
    for (size_t v = 0; v < vertices.size(); ++v) {
        for (JellyNode& ring : jellyNodes) {
            const SceneNode& node = *ring.node;
            const Vec3 at = node.Position();
            if (Mathf::Abs(at.y - vertices[v].y) >= kBindTolerance) continue;
            const Vec3 d = (vertices[v] - at).Normalized();
            // Vec3::Angle carries no sign, so the ring's right side decides it: forward gives 0,
            // right +90 degrees, left -90. This matches the sine on right and cosine on forward in
            // UpdateRings.
            float angle = Vec3::Angle(d, node.Forward()) * Mathf::kDeg2Rad;
            if (!(Vec3::Dot(d, node.Right()) > 0.0f)) angle = -angle;
            ring.indexes.push_back(static_cast<int32_t>(v));
            ring.angles.push_back(angle);
        }
    }
    bindSin.clear();
    bindCos.clear();
    bindStart.clear();
    for (const JellyNode& ring : jellyNodes) {
        // Recorded even for a ring without vertices, so bindStart can be indexed by ring number.
        // Rings with 16, 32 and 16 vertices start at 0, 16 and 48.
        bindStart.push_back(bindSin.size());
        for (float angle : ring.angles) {
            bindSin.push_back(Engine::Trig::Sin(angle));
            bindCos.push_back(Engine::Trig::Cos(angle));
        }
    }
}

// --- every frame ----------------------------------------------------------------------------

void JellyManager::UpdateRings() {
    const size_t n = jellyNodes.size();
    if (n == 0) return;
    // Makes t run from 0 at the first ring to 1 at the last; a lone ring divides by 1 instead of
    // 0.
    const float last = static_cast<float>(n > 1 ? n - 1 : 1);
    // One factor for the whole arm: a curve 25 units long reads the key curve at 0.5.
    const float lengthFactor = _lenghtCurve.Evaluate(curve.CurveLength() / 50.0f);
    std::vector<Vec3>& vertices = jellyMesh->MutablePositions();
    std::vector<Vec3>& normals = jellyMesh->MutableNormals();
    const Vec3 meshOrigin = meshTransform->Position();
    for (size_t i = 0; i < n; ++i) {
        JellyNode& ring = jellyNodes[i];
        const float t = static_cast<float>(i) / last;
        const Vec3 p = curve.EvaluatePosition(t);
        Vec3 along;
        // The direction is the step to the next ring's point; the last ring has none ahead and
        // uses the step from the one before.
        if (i + 1 < n) {
            along = (curve.EvaluatePosition(static_cast<float>(i + 1) / last) - p).Normalized();
        } else {
            along = (p - curve.EvaluatePosition(static_cast<float>(i) / last - 1.0f / last)).Normalized();
        }
        // Perpendicular to the arm and to the world forward axis, so the wiggle adds no movement
        // along that axis.
        const Vec3 side = Vec3::Cross(along, Vec3::Forward());
        SceneNode& node = *ring.node;
        node.SetPosition(p + side * ring.delta);
        node.SetUp(along);

        // minRadius is a floor: neither a profile value of 0 nor a long stretch makes the tube
        // thinner than that.
        const float rho = Mathf::Max(minRadius, jellyHeight * _smoothCurve.Evaluate(t) * _radius * lengthFactor);
        // Read back after the node was moved and turned, so the vertices circle the wiggled ring
        // and not the bare curve point.
        const Vec3 centre = node.Position();
        const Quat rotation = node.Rotation();
        const Vec3 right = rotation * Vec3::Right();
        const Vec3 forward = rotation * Vec3::Forward();
        const size_t bound = ring.indexes.size();
        const float* sines = bindSin.data() + bindStart[i];
        const float* cosines = bindCos.data() + bindStart[i];
        for (size_t b = 0; b < bound; ++b) {
            const Vec3 at = centre + right * (rho * sines[b]) + forward * (rho * cosines[b]);
            const auto k = static_cast<size_t>(ring.indexes[b]);
            vertices[k] = at - meshOrigin;
            normals[k] = (at - centre).Normalized();
        }
    }
    if (!vertices.empty()) jellyMesh->MarkVerticesChanged();
}

// Covers a share of what is left, so the return slows near home: at 60 frames a second the share
// is 5 / 60, about 0.083. A frame longer than 0.2 seconds would overshoot, so the position share
// is clamped to 1.
void JellyManager::EaseGrabPointHome(float frameTime) {
    SceneNode& grab = lastPointFollower->Node();
    const float share = kEaseHomeRate * frameTime;
    grab.SetLocalPosition(grab.LocalPosition() + (fpStrPosition - grab.LocalPosition()) * Mathf::Clamp01(share));
    grab.SetLocalRotation(Quat::Lerp(grab.LocalRotation(), fpStrRotation, share));
}

void JellyManager::OnUpdate() {
    if (!isStart) return;
    if (!IsConnected()) EaseGrabPointHome(GetRuntime().Clock().DeltaTime());
    // The curve is built from these two points, and UpdateRings subtracts the mesh node's position
    // from the vertices. Points, mesh node and curve must therefore be current before it runs, or
    // the tube trails the body.
    point1->SetPosition(point1Follower->Position());
    point2->SetPosition(point2Follower->Position());
    meshTransform->SetPosition(body->Node().Position());
    curve.CreateCurve(points);
    UpdateRings();
}

// --- every physics step ---------------------------------------------------------------------

void JellyManager::OnFixedStep() {
    // A free arm does no physics, and its line-of-sight timer stands still until the next grab.
    if (!isStart || !IsConnected()) return;
    Pull();
    CheckLineOfSight();
}

// A spring without rest length: with force at 1, a stretch of 20 pulls with 20. A stretch of
// exactly MaxDistance already lets go.
void JellyManager::Pull() {
    const Vec3 grab = lastPointFollower->Node().Position();
    const Vec3 shoulder = ShotOrigin(mask);
    const Vec3 stretch = grab - shoulder;
    if (stretch.SqrMagnitude() < MaxDistance * MaxDistance) {
        const Vec3 pull = stretch * force;
        // Applied at the shoulder and not at the centre of mass, so the pull can turn the body as
        // well as move it.
        bodyHead->ApplyForceAtPosition(pull, shoulder);
        // A movable held body gets the equal and opposite force; when connectedBody is empty only
        // the character is pulled.
        if (Engine::RigidBody* held = connectedBody.Get()) held->ApplyForceAtPosition(-pull, grab);
        return;
    }
    // Over-stretched: the arm lets go.
    lastPointFollower->SetStartParent();
    connectedCollider.Reset();
    connectedBody.Reset();
}

void JellyManager::CheckLineOfSight() {
    if (raycastTimer > kLineOfSightPeriod) {
        raycastTimer = 0.0f;
        const Vec3 shoulder = ShotOrigin(mask);
        const Vec3 toGrab = lastPointFollower->Node().Position() - shoulder;
        // Stopping short keeps the held surface itself from normally counting as an obstacle: with
        // the grab point 20 away, only the first 15 are tested.
        const float reach = kLineOfSightShare * toGrab.Magnitude();
        if (GetRuntime().Physics().Raycast(shoulder, toGrab, reach, mask)) RessetFollower();
    } else {
        raycastTimer += GetRuntime().Clock().FixedDeltaTime();
    }
}

// --- operations -----------------------------------------------------------------------------

void JellyManager::RessetFollower() {
    connectedCollider.Reset();
    connectedBody.Reset();
    // The connection is cleared even on an arm whose grab point is not set, hence the check here.
    if (PointFollower* follower = lastPointFollower.Get()) follower->SetStartParent();
}

void JellyManager::AddMine(GamePlay::MineManager& mine) {
    KeyJellyObject* key = AsKeyObject(mine);
    // A connected key object is refused whichever arm took it; the loop below also catches mines
    // without that base.
    if (key && key->IsConnected()) return;
    for (const auto& carried : mines) {
        if (carried.Get() == &mine) return;
    }
    if (key) key->SetJelly(*this);
    mine.Node().SetParent(&lastPointFollower->Node(), true);
    // Set after the reparenting, so zero means the grab point itself and the mine snaps onto it.
    mine.Node().SetLocalPosition(Vec3::Zero());
    mines.emplace_back(mine);
    Engine::Log::Info("MinesCountChanged 1");
}

// Lets go even when the mine is not in the list. One erase is enough because AddMine refuses
// duplicates, and returning at once avoids the iterator that the erase invalidated.
bool JellyManager::RemoveMineManager(GamePlay::MineManager& mine) {
    RessetFollower();
    for (auto it = mines.begin(); it != mines.end(); ++it) {
        if (it->Get() != &mine) continue;
        mines.erase(it);
        Engine::Log::Info("MinesCountChanged -1");
        return true;
    }
    return false;
}

// Sets the sideways offsets that UpdateRings applies: five full sine waves along the arm, scaled
// by the envelope and fading to 0 at time01 = 1. With 21 rings, ring 1 has t = 0.05 and a sine of
// 1, so at time01 = 0.5 its offset equals the envelope value.
void JellyManager::OnMovePoint(float time01) {
    const size_t n = jellyNodes.size();
    const float last = static_cast<float>(n > 1 ? n - 1 : 1);
    for (JellyNode& ring : jellyNodes) {
        const float t = static_cast<float>(ring.index) / last;
        ring.delta = 2.0f * (1.0f - time01) * _moveCurve.Evaluate(t) * Engine::Trig::Sin(10.0f * Mathf::kPi * t);
    }
}

JELLY_COMPONENT(JellyManager, "JellyManager");

}  // namespace OrvekGames::Player
