/*
 * Works out the size and scale of a UI tree from the device's screen and registers the canvas with
 * its scene's event system while enabled. Scale and size are computed afresh on each call, so a
 * changed screen size shows up without any notification.
 */
#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/core/Runtime.h"
#include "platform/device/Device.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/UiEventSystem.h"

namespace Engine {

JELLY_COMPONENT(Canvas, "Canvas");

void Canvas::DescribeFields(TypeBuilder<Canvas>& t) { t.Field("sortingOrder", &Canvas::sortingOrder); }

bool Canvas::IsRootCanvas() const {
    for (const SceneNode* n = Node().Parent(); n; n = n->Parent()) {
        if (n->GetComponent<Canvas>()) return false;
    }
    return true;
}

Canvas* Canvas::RootCanvasOf(const SceneNode& node) {
    Canvas* root = nullptr;
    for (const SceneNode* n = &node; n; n = n->Parent()) {
        // Overwritten on the way up, so the topmost canvas wins over nearer ones.
        if (Canvas* canvas = n->GetComponent<Canvas>()) root = canvas;
    }
    return root;
}

Vec2 Canvas::ScreenSize() const {
    const Device& device = GetRuntime().GetDevice();
    return {static_cast<float>(device.ScreenWidth()), static_cast<float>(device.ScreenHeight())};
}

float Canvas::ScaleFactor() const {
    if (!IsRootCanvas()) {
        // The root has no canvas above it, so this recursion goes one level deep.
        const Canvas* root = RootCanvasOf(Node());
        return root ? root->ScaleFactor() : 1.0f;
    }
    const CanvasScaler* scaler = Node().GetComponent<CanvasScaler>();
    const float s = scaler ? scaler->ScaleFactorFor(ScreenSize()) : 1.0f;
    // A zero or broken factor would make the canvas infinite; one pixel per unit is the safe reading.
    return (s > 1e-6f && std::isfinite(s)) ? s : 1.0f;
}

// A 1920x1080 screen at factor 2 gives 960x540 units; ScaleFactor never returns zero, so the
// division holds.
Vec2 Canvas::Size() const { return ScreenSize() / ScaleFactor(); }

UiFrame Canvas::RootFrame() const {
    UiFrame frame;
    const Vec2 size = Size();
    frame.rect = {0.0f, 0.0f, size.x, size.y};
    return frame;
}

void Canvas::OnEnable() { UiEventSystem::For(GetScene()).AddCanvas(*this); }

void Canvas::OnDisable() {
    // The lookup can yield null, in which case there is nothing to leave.
    if (UiEventSystem* system = UiEventSystem::Find(GetScene())) system->RemoveCanvas(*this);
}

}  // namespace Engine
