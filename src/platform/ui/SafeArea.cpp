/*
 * Turns the device's safe pixel rectangle into anchor fractions on the node's RectTransform
 * whenever Apply runs.
 */
#include "platform/ui/SafeArea.h"

#include "platform/core/Runtime.h"
#include "platform/device/Device.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/RectTransform.h"

namespace Engine {

JELLY_COMPONENT(SafeArea, "SafeArea");

void SafeArea::Apply() {
    RectTransform* rect = Node().GetComponent<RectTransform>();
    if (!rect) return;
    const Device& device = GetRuntime().GetDevice();
    const float w = static_cast<float>(device.ScreenWidth());
    const float h = static_cast<float>(device.ScreenHeight());
    // Guards the divisions below; the old anchors stay.
    if (w <= 0.0f || h <= 0.0f) return;
    PixelRect safe = device.SafeArea();
    // An empty safe area counts as the whole screen, giving anchors 0 and 1.
    if (safe.width <= 0.0f || safe.height <= 0.0f) safe = {0.0f, 0.0f, w, h};
    // A bottom inset of 100 on a height of 2000 gives 0.05.
    rect->anchorMin = {safe.x / w, safe.y / h};
    rect->anchorMax = {(safe.x + safe.width) / w, (safe.y + safe.height) / h};
}

}  // namespace Engine
