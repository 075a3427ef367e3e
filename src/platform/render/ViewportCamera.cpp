/*
 * Draws extra cameras into the screen rectangles of their UI nodes. Enabled views sit on the
 * scene's list; DrawAll walks it, turns each RectTransform into whole pixels and passes the result
 * to SceneRenderer::RenderView. Views with an inactive camera or an empty rectangle are skipped.
 */
#include "platform/render/ViewportCamera.h"

#include <cmath>

#include "platform/reflect/TypeRegistry.h"
#include "platform/render/SceneRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/RectTransform.h"

namespace Engine {

JELLY_COMPONENT(ViewportCamera, "ViewportCamera");

void ViewportCamera::DescribeFields(TypeBuilder<ViewportCamera>& t) { t.Field("camera", &ViewportCamera::camera); }

void ViewportCamera::OnEnable() { GetScene().Enlist(*this); }

void ViewportCamera::OnDisable() { GetScene().Delist(*this); }

void ViewportCamera::PixelRect(int& x, int& y, int& width, int& height) const {
    x = y = width = height = 0;
    const RectTransform* rect = Node().GetComponent<RectTransform>();
    if (!rect) return;
    const UiRect r = rect->ScreenRect();
    // Edges from 10.2 to 20.7 give x = 11 and width 20 - 11 = 9. Edges from 0.2 to 0.8 would give
    // 0 - 1, which the clamp turns into an empty width.
    x = static_cast<int>(std::ceil(r.XMin()));
    y = static_cast<int>(std::ceil(r.YMin()));
    width = std::max(0, static_cast<int>(std::floor(r.XMax())) - x);
    height = std::max(0, static_cast<int>(std::floor(r.YMax())) - y);
}

void ViewportCamera::DrawAll(Scene& scene, SceneRenderer& renderer) {
    for (const ViewportCamera* view : scene.Listed<ViewportCamera>()) {
        const Camera* camera = view->camera.Get();
        if (!view->IsActiveAndEnabled() || !camera || !camera->IsActiveAndEnabled()) continue;
        int x, y, width, height;
        view->PixelRect(x, y, width, height);
        if (width > 0 && height > 0) renderer.RenderView(scene, *camera, x, y, width, height);
    }
}

}  // namespace Engine
