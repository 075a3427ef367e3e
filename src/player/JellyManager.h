#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/curves/KeyCurve.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"
#include "platform/object/Layers.h"
#include "platform/object/Ref.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/reflect/Asset.h"
#include "platform/reflect/Reflect.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/Template.h"
#include "player/JellyNode.h"
#include "player/PointFollower.h"
#include "player/RoadAnimationCurve.h"

namespace OrvekGames::GamePlay {
class MineManager;
}

namespace OrvekGames::Player {

/// One stretchy arm. It builds its tube of quads once per room, lays the tube's rings along the
/// curve from shoulder to grab point every frame (thinner as it stretches, wiggling while a shot
/// flies), and while it holds something pulls the character's body toward the grab point with a
/// spring, letting go when over-stretched or when something comes between shoulder and grab point.
/// It picks no targets: the controller shoots it and others send it home with RessetFollower.
class JellyManager : public Engine::Component {
public:
    /// Reach of the arm: the shot rays' length, and the stretch at which a held arm lets go.
    static constexpr float MaxDistance = 100.0f;
    static constexpr float kLineOfSightPeriod = 0.3f;  // seconds between line-of-sight checks
    static constexpr float kLineOfSightShare = 0.75f;  // of the way to the grab point that must be clear
    static constexpr float kEaseHomeRate = 5.0f;       // per second, the idle grab point's return
    static constexpr float kBindTolerance = 0.1f;      // height gap within which a vertex joins a ring
    static constexpr float kShotOriginGap = 0.05f;     // how far on the body's side of a wall a shot starts

    // --- set in the editor
    Engine::Asset<Engine::Template> quadTemplate;  // a node whose mesh renderer shows a unit quad in its XY plane
    Engine::Ref<Engine::SceneNode> nodesContent;   // parent of the ring nodes; the tube's bottom when built
    Engine::KeyCurve _lenghtCurve;                 // thickness factor by current length / 50
    Engine::KeyCurve _smoothCurve;                 // thickness profile, 0 at the shoulder to 1 at the grab point
    Engine::KeyCurve _moveCurve;                   // wiggle envelope along the arm
    float _radius = 0.1f;
    int32_t _countR = 8;
    int32_t _countH = 10;
    float minRadius = 0.5f;
    float force = 1.0f;                             // spring constant of the pull
    Engine::Ref<Engine::SceneNode> point1;          // shoulder end of the curve (under a world-space parent)
    Engine::Ref<Engine::SceneNode> point2;          // grab end of the curve (under a world-space parent)
    Engine::Ref<Engine::SceneNode> direction;       // its forward axis is the arm's natural direction
    Engine::Ref<Engine::RigidBody> body;            // the idle grab point rests on it; the tube follows it
    Engine::Ref<Engine::RigidBody> bodyHead;        // the body the arm pulls
    Engine::Ref<Engine::SceneNode> point1Follower;  // shoulder anchor: the pivot of every shot and check
    Engine::Ref<Engine::SceneNode> point2Follower;  // what the grab end of the curve copies
    Engine::Ref<PointFollower> lastPointFollower;   // the grab point
    Engine::LayerMask mask;                         // what blocks the line of sight

    // --- run-time state
    float jellyHeight = 0.0f;  // built length of the tube
    std::vector<JellyNode> jellyNodes;
    RoadAnimationCurve curve;
    std::vector<Engine::Ref<Engine::SceneNode>> positions;
    std::vector<Engine::Ref<Engine::SceneNode>> points;
    std::shared_ptr<Engine::Mesh> jellyMesh;
    Engine::Ref<Engine::SceneNode> meshTransform;  // the "Mesh" node that shows the tube
    Engine::Vec3 fpStrPosition;
    Engine::Quat fpStrRotation;
    bool isStart = false;
    std::vector<Engine::Ref<GamePlay::MineManager>> mines;
    float raycastTimer = 0.0f;

    /// Builds the arm for the room with the tube material of the current skin. An arm missing one of its
    /// node or body references logs which and stays inert.
    void Init(const Engine::Asset<Engine::Material>& material);
    /// Init without laying the rings along the curve: the ring nodes stand straight up from
    /// `nodesContent` and the tube is as built (tools and tests read the raw build).
    void BuildArm(const Engine::Asset<Engine::Material>& material);

    /// What the arm holds; it holds exactly while this is set and still exists.
    Engine::Collider* ConnectedCollider() const { return connectedCollider.Get(); }
    void SetConnectedCollider(Engine::Collider* collider) { connectedCollider = collider; }
    /// The movable body of what it holds, if any.
    Engine::RigidBody* ConnectedBody() const { return connectedBody.Get(); }
    void SetConnectedBody(Engine::RigidBody* rigidBody) { connectedBody = rigidBody; }
    bool IsConnected() const { return connectedCollider.Get() != nullptr; }

    /// The arm's natural pointing direction (taken when it was created).
    Engine::Vec3 GetDirection() const { return naturalDirection; }
    /// The shoulder anchor's world position.
    Engine::Vec3 GetPivot() const;
    /// Where the arm's shots and line-of-sight checks start: the pivot, or, when a surface of `solids`
    /// lies between the body's centre and the pivot (the toy pressed into a wall puts the pivot inside
    /// it, and a ray that starts inside a shape does not see it), a point just on the body's side of
    /// that surface, so the wall is what the arm meets first.
    Engine::Vec3 ShotOrigin(Engine::LayerMask solids) const;
    PointFollower* GetFollower() const { return lastPointFollower.Get(); }
    /// Unit direction from the pivot to the grab point.
    Engine::Vec3 GetFollowerDirection() const;

    /// Lets go: forgets what it held and sends the grab point back under its start parent.
    void RessetFollower();
    /// Carries a mine on the grab point (once; a mine already taken is left alone).
    void AddMine(GamePlay::MineManager& mine);
    /// Lets go, and drops the mine from those carried; true when it was carried.
    bool RemoveMineManager(GamePlay::MineManager& mine);
    /// The grab point's flight progress, 0 to 1: the wiggle fades out as it nears 1.
    void OnMovePoint(float time01);

    static void DescribeFields(Engine::TypeBuilder<JellyManager>& t);

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnFixedStep() override;

private:
    void BuildRingNodes(int32_t countH);
    std::shared_ptr<Engine::Mesh> BuildTube(float radius, int32_t countR, const Engine::Asset<Engine::Material>& material);
    void BindVertices();
    void UpdateRings();
    void EaseGrabPointHome(float frameTime);
    void Pull();
    void CheckLineOfSight();
    std::shared_ptr<const Engine::Mesh> QuadMesh() const;
    /// The first editor reference the arm cannot work without that is not set, or null.
    const char* MissingReference() const;

    // sin and cos of every bound vertex's angle, ring after ring in bind order (ring i starts at
    // bindStart[i]), so the per-frame loop does no trigonometry.
    std::vector<float> bindSin;
    std::vector<float> bindCos;
    std::vector<size_t> bindStart;

    Engine::Ref<Engine::Collider> connectedCollider;
    Engine::Ref<Engine::RigidBody> connectedBody;
    Engine::Vec3 naturalDirection;
};

}  // namespace OrvekGames::Player
