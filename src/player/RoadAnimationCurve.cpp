/*
 * Turns a chain of nodes into three per-axis key curves over 0 to 1, then answers position and
 * rotation queries from them. CreateCurve must run again whenever the nodes move, because queries
 * read the stored keys and not the nodes. SetRotation samples the same curves, so it depends on
 * the latest build too.
 */
#include "player/RoadAnimationCurve.h"

#include "platform/math/Quat.h"
#include "platform/scene/SceneNode.h"
#include "player/ExtensionsVector.h"

namespace OrvekGames::Player {

using Engine::Vec3;

void RoadAnimationCurve::CreateCurve(const std::vector<Engine::Ref<Engine::SceneNode>>& positionNodes) {
    _positionCurveX.Clear();
    _positionCurveY.Clear();
    _positionCurveZ.Clear();
    built = true;

    const size_t count = positionNodes.size();
    float total = 0.0f;
    for (size_t j = 1; j < count; ++j) {
        total += Vec3::Distance(positionNodes[j]->LocalPosition(), positionNodes[j - 1]->LocalPosition());
    }
    curveLength = total;
    // The negated test also catches a NaN length, and it keeps a zero total out of the division
    // below.
    if (count > 0 && !(total > 0.0f)) {
        // Every node in one place (an arm shot point-blank): the curve is that place, not the origin.
        const Vec3 p = positionNodes[0]->LocalPosition();
        _positionCurveX.AddKey(0.0f, p.x);
        _positionCurveY.AddKey(0.0f, p.y);
        _positionCurveZ.AddKey(0.0f, p.z);
        return;
    }
    float along = 0.0f;
    for (size_t j = 0; j < count; ++j) {
        const Vec3 p = positionNodes[j]->LocalPosition();
        // Nodes at x = 0, 3 and 4 give a total of 4 and keys at 0, 0.75 and 1. Both loops add the
        // same distances in the same order, so the last key lands on 1.
        if (j > 0) along += Vec3::Distance(p, positionNodes[j - 1]->LocalPosition());
        // A node on top of the one before lands at the same time: that key is refused, the curve goes on.
        const float time = along / total;
        _positionCurveX.AddKey(time, p.x);
        _positionCurveY.AddKey(time, p.y);
        _positionCurveZ.AddKey(time, p.z);
    }
}

Vec3 RoadAnimationCurve::EvaluatePosition(float time01) const {
    if (!built) return Vec3::Zero();
    return {_positionCurveX.Evaluate(time01), _positionCurveY.Evaluate(time01), _positionCurveZ.Evaluate(time01)};
}

void RoadAnimationCurve::SetRotation(const Vec3& position, float time01, Engine::SceneNode& bone,
                                     const Engine::SceneNode& parent) const {
    Vec3 along;
    // Looks 0.05 ahead for the direction, but near the end looks 0.05 back, so the sample stays
    // within the curve: at 1.0 it compares with 0.95. Both branches subtract the earlier point
    // from the later one, so the bone does not flip at 0.9.
    if (time01 < 0.9f) {
        along = ExtensionsVector::ToWorld(EvaluatePosition(time01 + 0.05f), parent) -
                ExtensionsVector::ToWorld(position, parent);
    } else {
        along = ExtensionsVector::ToWorld(position, parent) -
                ExtensionsVector::ToWorld(EvaluatePosition(time01 - 0.05f), parent);
    }
    bone.SetRotation(Engine::Quat::LookRotation(Vec3::Cross(along, Vec3::Forward()), along));
}

}  // namespace OrvekGames::Player
