#pragma once

#include <vector>

#include "platform/curves/KeyCurve.h"
#include "platform/math/Vec3.h"
#include "platform/object/Ref.h"

namespace Engine {
class SceneNode;
}

namespace OrvekGames::Player {

/// A smooth position curve through an ordered list of nodes, one key curve per axis, keyed by the
/// fraction of the polyline length. It lives in the nodes' parent space (their local positions).
/// Rebuilding keeps the curves' storage, so an arm rebuilding it every frame allocates nothing.
class RoadAnimationCurve {
public:
    /// Rebuilds from the nodes' local positions: a key per node at its cumulative chord length over the total.
    void CreateCurve(const std::vector<Engine::Ref<Engine::SceneNode>>& positionNodes);
    /// The point at a fraction of the length; (0, 0, 0) before the first build.
    Engine::Vec3 EvaluatePosition(float time01) const;
    /// Turns `bone` so its up axis runs along the curve at `time01` and its forward lies across it in the
    /// plane of play (`position` is the bone's place on the curve, in `parent`'s frame).
    void SetRotation(const Engine::Vec3& position, float time01, Engine::SceneNode& bone,
                     const Engine::SceneNode& parent) const;
    /// Total polyline length of the nodes at the last build.
    float CurveLength() const { return curveLength; }

private:
    Engine::KeyCurve _positionCurveX;
    Engine::KeyCurve _positionCurveY;
    Engine::KeyCurve _positionCurveZ;
    float curveLength = 0.0f;
    bool built = false;
};

}  // namespace OrvekGames::Player
