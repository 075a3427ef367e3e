#pragma once

#include "platform/ui/RectTransform.h"
#include "platform/ui/UiDrawList.h"

namespace Engine {

class Scene;
class SceneNode;
class UiEventSystem;

/// Turns the scene's UI into a draw list: the root canvases bottom first, each tree in order (a parent
/// before its children, siblings in order, so later siblings draw on top). Inactive nodes and disabled
/// graphics draw nothing; canvas groups fade their subtrees; masks and scroll lists clip theirs.
/// CPU only, so headless tools and benchmarks can count what a frame would draw.
class UiPainter {
public:
    UiPainter() = delete;

    /// Lays out and paints the scene's UI into `out` for a framebuffer of `framebufferPixels` (the
    /// device's screen size scaled to the framebuffer's pixels). Clears `out` first.
    static void Paint(Scene& scene, Vec2 framebufferPixels, UiDrawList& out);
    static void Paint(UiEventSystem& system, Vec2 framebufferPixels, UiDrawList& out);

private:
    static void PaintOnce(UiEventSystem& system, Vec2 framebufferPixels, UiDrawList& out);
    static void PaintNode(SceneNode& node, const UiFrame& parentFrame, float scale, const UiRect& clip, float alpha,
                          double time, UiDrawList& out);
};

}  // namespace Engine
