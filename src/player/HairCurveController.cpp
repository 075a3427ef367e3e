/*
 * Rebuilds the curve from the control nodes on each update, then places and turns the bones at
 * even steps of its parameter.
 */
#include "player/HairCurveController.h"

#include "platform/reflect/TypeRegistry.h"

namespace OrvekGames::Player {

void HairCurveController::DescribeFields(Engine::TypeBuilder<HairCurveController>& t) {
    t.Field("nodes", &HairCurveController::nodes).Field("bones", &HairCurveController::bones);
}

void HairCurveController::OnStart() { curve = RoadAnimationCurve(); }

void HairCurveController::OnUpdate() {
    curve.CreateCurve(nodes);
    const size_t count = bones.size();
    for (size_t i = 0; i < count; ++i) {
        Engine::SceneNode* bone = bones[i].Get();
        // A missing bone still uses up its step, so the others keep their places.
        if (!bone) continue;
        // A single bone sits at the root of the curve.
        const float t = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0.0f;
        // Five bones get t = 0, 0.25, 0.5, 0.75 and 1. The position is set first because
        // SetRotation reads it back.
        bone->SetLocalPosition(curve.EvaluatePosition(t));
        curve.SetRotation(bone->LocalPosition(), t, *bone, Node());
    }
}

JELLY_COMPONENT(HairCurveController, "HairCurveController");

}  // namespace OrvekGames::Player
