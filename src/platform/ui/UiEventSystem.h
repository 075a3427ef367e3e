#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/Vec2.h"
#include "platform/object/Ref.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Component.h"
#include "platform/tasks/Signal.h"
#include "platform/ui/PointerTarget.h"
#include "platform/ui/RectTransform.h"

namespace Engine {

class Canvas;
class Input;
class InputField;
class Scene;
class SceneNode;

/// The UI's share of every frame. Created on the first canvas (on a node of its own that survives scene
/// reloads) and run from the runtime's OnInputRead signal, right after the frame's input is read:
///  1. layout: safe areas, then layout groups (children's sizes first, then placement from the top);
///  2. the pointer: each of the frame's pointer events goes to the topmost raycast target under it
///     (see PointerTarget); a press that lands on any raycast target is claimed in Input, so gameplay,
///     which asks Input::PointerClaimed, does not also take it as a drag;
///  3. the focused input field reads the frame's text and keys.
/// Drawing happens later in the frame (UiPainter, UiRenderer).
class UiEventSystem : public Component {
public:
    /// Pixels the pointer must move from its press before a drag starts.
    float dragThreshold = 10.0f;

    /// The scene's event system, created (with the input hook) when there is none.
    static UiEventSystem& For(Scene& scene);
    /// The scene's event system, or null.
    static UiEventSystem* Find(const Scene& scene);

    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    /// The active root canvases, bottom first (by sorting order, then by when they were enabled).
    const std::vector<Canvas*>& DrawOrder();

    /// Runs the layout pass now (idempotent; also run by ProcessFrame and before drawing).
    void UpdateLayout();
    /// The frame's UI work (layout, pointer, typing); a second call in the same frame does nothing.
    void ProcessFrame();

    /// The node of the topmost raycast target at a screen point (pixels, origin bottom-left), or null.
    SceneNode* Raycast(Vec2 screen);
    /// The node that received the current press, or null.
    SceneNode* PressedNode() const { return pressNode_.Get(); }
    bool IsDragging() const { return dragging_; }

    InputField* Focused() const { return focused_.Get(); }
    /// Moves the keyboard focus; the previously focused field ends its editing.
    void SetFocus(InputField* field);

    static void DescribeFields(TypeBuilder<UiEventSystem>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override { ProcessFrame(); }

private:
    ScopedConnection inputRead_;  // the frame's pointer is routed as soon as it is read

    void HandleDown(Vec2 position, Input& input);
    void HandleMove(Vec2 position);
    void HandleUp(Vec2 position);
    void UpdateHover(SceneNode* hit, const PointerInfo& info);
    PointerInfo Info(Vec2 position, Vec2 delta = {}) const;

    SceneNode* RaycastNode(SceneNode& node, const UiFrame& parentFrame, float scale, Vec2 screen, bool blocking,
                           bool clipped);
    void FitPass(SceneNode& node);
    void ArrangePass(SceneNode& node);

    static bool HasTarget(const SceneNode& node, uint32_t events);
    static SceneNode* HandlerNode(SceneNode* from, uint32_t events);
    template <class Call>
    static void Send(SceneNode* node, uint32_t event, Call&& call);

    std::vector<Ref<Canvas>> canvases_;
    std::vector<Canvas*> drawOrder_;
    int64_t processedFrame_ = -1;

    Ref<SceneNode> pressNode_;
    Ref<SceneNode> clickNode_;
    Ref<SceneNode> dragNode_;
    std::vector<Ref<SceneNode>> hovered_;
    std::vector<Ref<SceneNode>> hoverScratch_;
    Vec2 pressPosition_;
    Vec2 lastPosition_;
    bool pressed_ = false;
    bool dragging_ = false;
    bool eligibleForClick_ = false;
    Ref<InputField> focused_;
};

}  // namespace Engine
