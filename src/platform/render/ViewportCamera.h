#pragma once

#include <vector>

#include "platform/object/Ref.h"
#include "platform/reflect/Reflect.h"
#include "platform/render/Camera.h"
#include "platform/scene/Component.h"

namespace Engine {

class Scene;
class SceneRenderer;

/// Shows what a second camera sees inside a UI rectangle: a 3D model standing on a screen (the store's
/// character). It sits on a node with a RectTransform; its camera looks at a stage far from the room and
/// has a lower depth than the room's camera, so it never becomes the main camera. The view is drawn after
/// the UI, with its own depth buffer and no clear of colour, so the screen's own background shows behind
/// the model; nothing of the screen should lie over the rectangle.
///
/// Content fields: camera.
class ViewportCamera : public Component {
public:
    Ref<Camera> camera;

    /// The rectangle in window pixels (origin bottom-left), rounded inwards; empty when the node has no
    /// RectTransform.
    void PixelRect(int& x, int& y, int& width, int& height) const;

    /// Draws every active view of `scene` into the current framebuffer.
    static void DrawAll(Scene& scene, SceneRenderer& renderer);

    static void DescribeFields(TypeBuilder<ViewportCamera>& t);

protected:
    // On the scene's list of viewss while alive, so the renderer finds it without a scan.
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine
