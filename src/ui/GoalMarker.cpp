/*
 * Each frame hook recomputes both edge markers from scratch, so no placement is carried over from
 * one frame to the next. SetTargets stores the camera and the two targets. OnAfterFrame then hands
 * each marker, with its pointer and target, to Point, which projects the target to pixels, lets
 * EdgePlace decide visibility and place, and converts the result to layout units.
 */
#include "ui/GoalMarker.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Runtime.h"
#include "platform/device/Device.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quat.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Scene.h"

namespace OrvekGames::UI {

using Engine::Vec2;
using Engine::Vec3;

JELLY_COMPONENT(GoalMarker, "GoalMarker");

void GoalMarker::DescribeFields(Engine::TypeBuilder<GoalMarker>& t) {
    t.Field("friendMarker", &GoalMarker::friendMarker)
        .Field("friendPointer", &GoalMarker::friendPointer)
        .Field("stepMarker", &GoalMarker::stepMarker)
        .Field("stepPointer", &GoalMarker::stepPointer);
}

bool GoalMarker::EdgePlace(Vec3 screen, Vec2 size, float margin, Vec2& place, float& angle) {
    const bool inFront = screen.z > 0.0f;
    if (inFront && screen.x >= 0.0f && screen.x <= size.x && screen.y >= 0.0f && screen.y <= size.y) return false;
    const Vec2 centre = size * 0.5f;
    Vec2 toward{screen.x - centre.x, screen.y - centre.y};
    // Behind the camera the projection comes out mirrored through the centre.
    if (!inFront) toward = toward * -1.0f;
    // A target behind the camera and exactly on its axis has no direction; without this default
    // both scales would be infinite, and zero times infinity is not a number.
    if (toward.x == 0.0f && toward.y == 0.0f) toward = {0.0f, -1.0f};
    // Clamped at 0 because a margin larger than half the screen would make the scale negative and
    // throw the marker to the opposite side.
    const float halfWidth = std::max(centre.x - margin, 0.0f);
    const float halfHeight = std::max(centre.y - margin, 0.0f);
    const float scaleX = toward.x != 0.0f ? halfWidth / std::fabs(toward.x) : INFINITY;
    const float scaleY = toward.y != 0.0f ? halfHeight / std::fabs(toward.y) : INFINITY;
    // The smaller scale stops at whichever edge is met first. On 1920 × 1080 with margin 80, a
    // target at (2960, 1040) gives toward (2000, 500), scales 0.44 and 0.92, place (1840, 760) and
    // an angle of about 14 degrees.
    place = centre + toward * std::min(scaleX, scaleY);
    angle = std::atan2(toward.y, toward.x) * Engine::Mathf::kRad2Deg;
    return true;
}

void GoalMarker::OnCreate() { ClearTargets(); }

void GoalMarker::SetTargets(Engine::Camera* camera, Engine::SceneNode* friendNode, Engine::SceneNode* stepVisuals) {
    view = camera;
    friendTarget = friendNode;
    stepRoot = stepVisuals;
    // Only a null target hides its marker here; a new target's marker waits for the next
    // OnAfterFrame.
    if (!friendTarget && friendMarker) friendMarker->Node().SetActive(false);
    if (!stepRoot && stepMarker) stepMarker->Node().SetActive(false);
}

// The first active child alone decides: if it is near the friend the result is null, and later
// children are not tried.
const Engine::SceneNode* GoalMarker::StepTarget() const {
    const Engine::SceneNode* root = stepRoot.Get();
    if (!root || !root->ActiveInHierarchy()) return nullptr;
    const Engine::SceneNode* pal = friendTarget.Get();
    for (const Engine::SceneNode* child : root->Children()) {
        if (!child->ActiveSelf()) continue;
        // The step that points at the friend already has the friend's marker.
        if (pal && Vec3::Distance(child->Position(), pal->Position()) < kSameSpot) return nullptr;
        return child;
    }
    return nullptr;
}

void GoalMarker::OnAfterFrame() {
    const Engine::Camera* camera = view.Get();
    Point(friendMarker.Get(), friendPointer.Get(), friendTarget.Get(), camera);
    Point(stepMarker.Get(), stepPointer.Get(), StepTarget(), camera);
}

void GoalMarker::Point(Engine::RectTransform* marker, Engine::RectTransform* pointer, const Engine::SceneNode* target,
                       const Engine::Camera* camera) {
    if (!marker) return;
    const Engine::Device& device = GetRuntime().GetDevice();
    const Vec2 size{static_cast<float>(device.ScreenWidth()), static_cast<float>(device.ScreenHeight())};
    const float pixelsPerUnit = Engine::RectTransform::PixelsPerUnit(marker->Node());
    Vec2 place;
    float angle = 0.0f;
    // The order matters: the null checks guard the projection, and a positive scale guards the
    // division below. `place` and `angle` are set only when EdgePlace returns true.
    const bool shown = target && camera && pixelsPerUnit > 0.0f &&
                       EdgePlace(camera->WorldToScreenPoint(target->Position(), size.x, size.y), size,
                                 kEdgeMargin * pixelsPerUnit, place, angle);
    if (marker->Node().ActiveSelf() != shown) marker->Node().SetActive(shown);
    if (!shown) return;
    // The marker is anchored at the lower-left corner of a rect that fills the screen.
    marker->anchoredPosition = place * (1.0f / pixelsPerUnit);
    // Angle 0 leaves the pointer unrotated for a target to the right, so its picture has to point
    // right.
    if (pointer) pointer->Node().SetLocalRotation(Engine::Quat::Euler(0.0f, 0.0f, angle));
}

}  // namespace OrvekGames::UI
