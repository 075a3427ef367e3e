#pragma once

#include <cstdint>

#include "platform/math/Vec2.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Component.h"
#include "platform/ui/RectTransform.h"

namespace Engine {

/// The root of a UI tree: its node's subtree is laid out, drawn over the scene and receives the pointer.
/// A root canvas (no canvas above it) covers the screen; a CanvasScaler on its node sets how many pixels a
/// layout unit takes, so its size is the screen size divided by that factor. Canvases draw in
/// `sortingOrder` (then in the order they were enabled); later canvases draw on top and take the pointer
/// first. A canvas below another canvas is an ordinary part of its root's tree.
class Canvas : public Component {
public:
    int32_t sortingOrder = 0;

    /// True when no ancestor has a canvas.
    bool IsRootCanvas() const;
    /// Pixels per layout unit: the scaler's factor for this screen (1 without a scaler); a nested canvas
    /// answers for its root.
    float ScaleFactor() const;
    /// The screen in pixels (the device's screen size).
    Vec2 ScreenSize() const;
    /// The root canvas's size in layout units: the screen size divided by the scale factor.
    Vec2 Size() const;
    /// The root canvas's frame: its rect from (0, 0) to Size(), in its own units.
    UiFrame RootFrame() const;

    /// The topmost canvas at or above the node, or null.
    static Canvas* RootCanvasOf(const SceneNode& node);

    static void DescribeFields(TypeBuilder<Canvas>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine
