/*
 * Paints the UI tree into a draw list, working from the event system's canvas order. Each pass
 * clears the list, updates layout and walks the canvases, handing scale, clip rect and opacity
 * down the recursion. Graphics emit their own quads; the walk supplies the transform, opacity and
 * clip they are emitted with.
 */
#include "platform/ui/UiPainter.h"

#include "platform/core/Runtime.h"
#include "platform/device/Device.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiEventSystem.h"

namespace Engine {

void UiPainter::Paint(Scene& scene, Vec2 framebufferPixels, UiDrawList& out) {
    UiEventSystem* system = UiEventSystem::Find(scene);
    if (!system) {
        // Canvases are listed by the event system, so without one there is nothing to walk.
        // Clearing keeps the previous frame's quads from being drawn again.
        out.Clear();
        return;
    }
    Paint(*system, framebufferPixels, out);
}

void UiPainter::Paint(UiEventSystem& system, Vec2 framebufferPixels, UiDrawList& out) {
    // A glyph or picture drawn for the first time can make its atlas page grow, which moves the texture
    // coordinates of everything painted from that page before it: such a frame is painted again (by then
    // everything it shows is in the atlas, so the second pass is the last).
    constexpr int kMostPasses = 3;
    // The cap bounds the cost of a frame; if the last pass still sees a page grow, its list is
    // kept.
    for (int pass = 0; pass < kMostPasses; ++pass) {
        PaintOnce(system, framebufferPixels, out);
        if (!out.PageGrewSinceAdded()) return;
    }
}

void UiPainter::PaintOnce(UiEventSystem& system, Vec2 framebufferPixels, UiDrawList& out) {
    out.Clear();
    system.UpdateLayout();
    Runtime& runtime = system.GetRuntime();
    const Device& device = runtime.GetDevice();
    const float screenWidth = static_cast<float>(device.ScreenWidth());
    // Taken from the width alone and applied to both axes: a screen 400 wide on an 800 pixel
    // framebuffer gives 2, so a canvas scale of 1.5 paints at 3. A zero width falls back to 1.
    const float pixelScale = screenWidth > 0.0f ? framebufferPixels.x / screenWidth : 1.0f;
    const double time = runtime.Clock().RealTime();
    const UiRect target{0.0f, 0.0f, framebufferPixels.x, framebufferPixels.y};
    // Fetched after UpdateLayout, which rebuilds the same vector.
    for (Canvas* canvas : system.DrawOrder()) {
        PaintNode(canvas->Node(), canvas->RootFrame(), canvas->ScaleFactor() * pixelScale, target, 1.0f, time, out);
    }
}

void UiPainter::PaintNode(SceneNode& node, const UiFrame& parentFrame, float scale, const UiRect& clip, float alpha,
                          double time, UiDrawList& out) {
    if (!node.ActiveSelf() || !node.IsAlive()) return;
    const Canvas* canvas = node.GetComponent<Canvas>();
    const UiFrame frame = (canvas && canvas->IsRootCanvas())
                              ? parentFrame
                              : RectTransform::ChildFrame(parentFrame, node.GetComponent<RectTransform>(), node);
    if (const CanvasGroup* group = node.GetComponent<CanvasGroup>(); group && group->Enabled()) {
        // Opacity multiplies down the tree: a group at 0.4 inside one at 0.5 paints at 0.2, or at
        // 0.4 if it ignores its parents.
        alpha = (group->ignoreParentGroups ? 1.0f : alpha) * group->alpha;
    }
    if (alpha <= 0.0f) return;

    UiEmitContext context;
    context.toPixels = UiAffine::Scale({scale, scale}) * frame.toCanvas;
    context.rect = frame.rect;
    context.alpha = alpha;
    context.time = time;
    // Set again for each node, because the subtree painted before it left its own clip in the
    // list.
    out.SetClip(clip);
    for (size_t i = 0; i < node.Components().size(); ++i) {
        auto* graphic = dynamic_cast<Graphic*>(node.Components()[i].get());
        if (graphic && graphic->IsActiveAndEnabled()) graphic->Emit(out, context);
    }

    // Narrowed after the node's own graphics were emitted, so a mask cuts its children but not
    // itself. Nested masks can only shrink the rect.
    UiRect childClip = clip;
    if (const RectMask* mask = node.GetComponent<RectMask>(); mask && mask->Enabled()) {
        childClip = childClip.Intersect(context.toPixels.Bounds(frame.rect));
    }
    if (const ScrollRect* list = node.GetComponent<ScrollRect>(); list && list->Enabled() && list->clipContent) {
        // A list with no viewport adds no clip of its own.
        if (const RectTransform* view = list->Viewport()) {
            const UiFrame viewFrame = view->Frame();
            childClip = childClip.Intersect((UiAffine::Scale({scale, scale}) * viewFrame.toCanvas).Bounds(viewFrame.rect));
        }
    }
    // With no area left, nothing below could show, so the subtree is not walked.
    if (childClip.IsEmpty()) return;
    for (size_t i = 0; i < node.Children().size(); ++i) {
        PaintNode(*node.Children()[i], frame, scale, childClip, alpha, time, out);
    }
}

}  // namespace Engine
