/*
 * Runs the UI's work for a frame: layout, then pointer events, then typing into the focused field.
 * Canvases register here, and their sorted order serves layout, raycasts and painting alike. A
 * pointer event is raycast to a node, and the nearest ancestor that wants that kind of event
 * receives it. A press remembers its press, click and drag nodes, which later moves and the
 * release use instead of searching again. Nodes are held through Ref between events and looked up
 * again before use, since a handler may destroy them.
 */
#include "platform/ui/UiEventSystem.h"

#include <algorithm>

#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/ScrollRect.h"

namespace Engine {

JELLY_COMPONENT(UiEventSystem, "UiEventSystem");

void UiEventSystem::DescribeFields(TypeBuilder<UiEventSystem>& t) {
    t.Field("dragThreshold", &UiEventSystem::dragThreshold);
}

UiEventSystem* UiEventSystem::Find(const Scene& scene) { return scene.FindComponentOfType<UiEventSystem>(true); }

// Finds before it creates, so repeated calls give back the same system as long as the scene has
// one.
UiEventSystem& UiEventSystem::For(Scene& scene) {
    if (UiEventSystem* existing = Find(scene)) return *existing;
    SceneNode& node = scene.CreateNode("UiEventSystem");
    node.KeepAcrossReload();
    return node.AddComponent<UiEventSystem>();
}

void UiEventSystem::OnEnable() {
    // The runtime calls the UI right after reading the frame's input, before any update can see a press.
    inputRead_ = GetRuntime().OnInputRead().SubscribeScoped([this](Runtime&) { ProcessFrame(); });
}

// The subscription's callback captures this object, so it must not outlast the enabled state.
void UiEventSystem::OnDisable() { inputRead_.Reset(); }

// A canvas already listed keeps its place, which matters because registration order breaks ties
// between equal sorting orders.
void UiEventSystem::AddCanvas(Canvas& canvas) {
    for (const Ref<Canvas>& known : canvases_) {
        if (known.Get() == &canvas) return;
    }
    canvases_.emplace_back(&canvas);
}

void UiEventSystem::RemoveCanvas(Canvas& canvas) {
    // References whose canvas is gone are swept out in the same pass.
    canvases_.erase(std::remove_if(canvases_.begin(), canvases_.end(),
                                   [&](const Ref<Canvas>& c) { return !c || c.Get() == &canvas; }),
                    canvases_.end());
}

// The returned vector is a member that the next call rebuilds. Don't call this, UpdateLayout or
// Raycast while looping over the result.
const std::vector<Canvas*>& UiEventSystem::DrawOrder() {
    drawOrder_.clear();
    for (const Ref<Canvas>& ref : canvases_) {
        Canvas* canvas = ref.Get();
        if (canvas && canvas->IsActiveAndEnabled() && canvas->IsRootCanvas()) drawOrder_.push_back(canvas);
    }
    // Insertion sort: stable, and it needs no buffer.
    for (size_t i = 1; i < drawOrder_.size(); ++i) {
        Canvas* moving = drawOrder_[i];
        size_t j = i;
        // The strict comparison keeps equal orders in registration order: A(5), B(0), C(5) becomes
        // B, A, C, because C stops behind A.
        while (j > 0 && drawOrder_[j - 1]->sortingOrder > moving->sortingOrder) {
            drawOrder_[j] = drawOrder_[j - 1];
            --j;
        }
        drawOrder_[j] = moving;
    }
    return drawOrder_;
}

// --- layout

void UiEventSystem::FitPass(SceneNode& node) {
    // Children are fitted before their parent's group, because a group sized to its content needs
    // their final sizes. The safe area goes first, so that the subtree is fitted inside the
    // adjusted rect. An inactive node cuts off its whole subtree.
    if (!node.ActiveSelf()) return;
    if (SafeArea* safe = node.GetComponent<SafeArea>(); safe && safe->Enabled()) safe->Apply();
    for (size_t i = 0; i < node.Children().size(); ++i) FitPass(*node.Children()[i]);
    if (LayoutGroup* group = node.GetComponent<LayoutGroup>(); group && group->Enabled()) group->FitToContent();
}

void UiEventSystem::ArrangePass(SceneNode& node) {
    // Runs top-down, the reverse of the fitting pass: a group places its children before those
    // children arrange their own.
    if (!node.ActiveSelf()) return;
    if (LayoutGroup* group = node.GetComponent<LayoutGroup>(); group && group->Enabled()) group->Arrange();
    for (size_t i = 0; i < node.Children().size(); ++i) ArrangePass(*node.Children()[i]);
}

void UiEventSystem::UpdateLayout() {
    for (Canvas* canvas : DrawOrder()) {
        // The root canvas's rect is the screen's; its RectTransform (if any) is kept showing that.
        if (RectTransform* rect = canvas->Node().GetComponent<RectTransform>()) {
            rect->anchorMin = {0.0f, 0.0f};
            rect->anchorMax = {0.0f, 0.0f};
            rect->pivot = {0.0f, 0.0f};
            rect->anchoredPosition = {};
            rect->sizeDelta = canvas->Size();
        }
        FitPass(canvas->Node());
        ArrangePass(canvas->Node());
    }
}

// --- the frame

void UiEventSystem::ProcessFrame() {
    if (!IsActiveAndEnabled()) return;
    Runtime& runtime = GetRuntime();
    const int64_t frame = runtime.Clock().FrameCount();
    // Both the input signal and OnUpdate lead here, and without this check a press would be
    // handled twice. The frame is marked before the work starts, so a handler that calls back in
    // returns at once too.
    if (frame == processedFrame_) return;
    processedFrame_ = frame;

    // Layout comes before the events so that raycasts test this frame's rects.
    UpdateLayout();
    Input& input = runtime.GetInput();
    for (const PointerEvent& event : input.FramePointerEvents()) {
        switch (event.type) {
            case PointerEvent::Type::Down: HandleDown(event.position, input); break;
            case PointerEvent::Type::Move: HandleMove(event.position); break;
            case PointerEvent::Type::Up: HandleUp(event.position); break;
        }
    }
    // Focus is read after the pointer events, so a press that moved it this frame also decides
    // which field gets the frame's text.
    if (InputField* field = focused_.Get()) field->ProcessTyping(input);
}

// Null clears the focus. The new field is stored before the old one is deactivated, so code run by
// Deactivate already sees the new focus. A field that has stopped editing by itself is not
// deactivated again.
void UiEventSystem::SetFocus(InputField* field) {
    InputField* previous = focused_.Get();
    if (previous == field) return;
    focused_ = Ref<InputField>(field);
    if (previous && previous->IsFocused()) previous->Deactivate();
}

// --- pointer routing

PointerInfo UiEventSystem::Info(Vec2 position, Vec2 delta) const {
    PointerInfo info;
    info.position = position;
    info.pressPosition = pressPosition_;
    info.delta = delta;
    return info;
}

// One shared bit is enough: a mask of two events matches a component that handles either. Disabled
// components don't count.
bool UiEventSystem::HasTarget(const SceneNode& node, uint32_t events) {
    for (const auto& component : node.Components()) {
        if (!component->IsActiveAndEnabled()) continue;
        const auto* target = dynamic_cast<const PointerTarget*>(component.get());
        if (target && (target->PointerEvents() & events)) return true;
    }
    return false;
}

// Lets a child pass events up: a press on a label inside a button finds no click handler on the
// label and goes on to the button. The starting node itself is tried first, and a null start gives
// null.
SceneNode* UiEventSystem::HandlerNode(SceneNode* from, uint32_t events) {
    for (SceneNode* n = from; n; n = n->Parent()) {
        if (HasTarget(*n, events)) return n;
    }
    return nullptr;
}

// Delivers to each active component on this one node that wants the event; going up to parents is
// HandlerNode's job. A null or dead node is ignored, so callers can pass a Ref's target unchecked.
template <class Call>
void UiEventSystem::Send(SceneNode* node, uint32_t event, Call&& call) {
    if (!node || !node->IsAlive()) return;
    // By index: a handler may add components to the node.
    const auto& components = node->Components();
    for (size_t i = 0; i < components.size(); ++i) {
        Component* component = components[i].get();
        if (!component->IsActiveAndEnabled()) continue;
        auto* target = dynamic_cast<PointerTarget*>(component);
        if (target && (target->PointerEvents() & event)) call(*target);
    }
}

// Compares the old and new chains of hover targets, from the hit node up to the root. Moving from
// button A to button B in the same panel turns {A, panel} into {B, panel}: A gets an exit, B an
// enter, and the panel nothing.
void UiEventSystem::UpdateHover(SceneNode* hit, const PointerInfo& info) {
    hoverScratch_.clear();
    for (SceneNode* n = hit; n; n = n->Parent()) {
        if (HasTarget(*n, PointerTarget::kEnter | PointerTarget::kExit)) hoverScratch_.emplace_back(n);
    }
    const auto contains = [](const std::vector<Ref<SceneNode>>& list, SceneNode* node) {
        for (const Ref<SceneNode>& r : list) {
            if (r.Get() == node) return true;
        }
        return false;
    };
    for (const Ref<SceneNode>& old : hovered_) {
        SceneNode* node = old.Get();
        if (node && !contains(hoverScratch_, node)) {
            Send(node, PointerTarget::kExit, [&](PointerTarget& t) { t.OnPointerExit(info); });
        }
    }
    // The chain is stored innermost first, so walking it backwards enters outer nodes before inner
    // ones, while the exits above ran from inner to outer.
    for (size_t i = hoverScratch_.size(); i-- > 0;) {
        SceneNode* node = hoverScratch_[i].Get();
        if (node && !contains(hovered_, node)) {
            Send(node, PointerTarget::kEnter, [&](PointerTarget& t) { t.OnPointerEnter(info); });
        }
    }
    // Swapping keeps both buffers' capacity for the next event.
    hovered_.swap(hoverScratch_);
}

void UiEventSystem::HandleDown(Vec2 position, Input& input) {
    SceneNode* hit = Raycast(position);
    // Claimed for any hit, even when no node up the chain handles the press, so a plain panel
    // still shields the game behind it.
    if (hit) input.ClaimPointer();
    pressed_ = true;
    dragging_ = false;
    eligibleForClick_ = true;
    // Must be set before Info(), which copies it into the event.
    pressPosition_ = position;
    lastPosition_ = position;
    const PointerInfo info = Info(position);
    UpdateHover(hit, info);

    // A press anywhere but on the focused field takes the focus away from it.
    if (InputField* field = focused_.Get()) {
        const SceneNode& fieldNode = field->Node();
        // A hit on the field or on a node inside it keeps the focus.
        if (!hit || !(hit == &fieldNode || hit->IsChildOf(fieldNode))) SetFocus(nullptr);
    }

    // Click-only controls count as press nodes too. They get no down event, but HandleMove needs
    // the node to tell whether a drag takes the pointer away from another control.
    pressNode_ = Ref<SceneNode>(HandlerNode(hit, PointerTarget::kDown | PointerTarget::kClick));
    clickNode_ = Ref<SceneNode>(HandlerNode(hit, PointerTarget::kClick));
    dragNode_ = Ref<SceneNode>(HandlerNode(hit, PointerTarget::kDrag));
    Send(pressNode_.Get(), PointerTarget::kDown, [&](PointerTarget& t) { t.OnPointerDown(info); });
    // Tells the drag target about the press before any movement; the drag itself may never start.
    Send(dragNode_.Get(), PointerTarget::kDrag, [&](PointerTarget& t) { t.OnDragCandidate(info); });
}

void UiEventSystem::HandleMove(Vec2 position) {
    const Vec2 delta = position - lastPosition_;
    lastPosition_ = position;
    const PointerInfo info = Info(position, delta);
    UpdateHover(Raycast(position), info);
    if (!pressed_ || !dragNode_) return;
    // Measured from the press, not from the last move, so slow movement adds up. With a threshold
    // of 10, a press at (100, 100) starts dragging at (106, 108), exactly 10 away. When one node
    // takes both press and drag, it keeps its press and may still be clicked.
    if (!dragging_ && Vec2::Distance(position, pressPosition_) >= dragThreshold) {
        dragging_ = true;
        // The drag belongs to the list: the control under the finger lets go without a click.
        if (pressNode_.Get() != dragNode_.Get()) {
            Send(pressNode_.Get(), PointerTarget::kUp, [&](PointerTarget& t) { t.OnPointerUp(info); });
            pressNode_.Reset();
            eligibleForClick_ = false;
        }
        Send(dragNode_.Get(), PointerTarget::kDrag, [&](PointerTarget& t) { t.OnDragStart(info); });
    }
    // The move that starts the drag also delivers its own delta here, right after OnDragStart.
    if (dragging_) Send(dragNode_.Get(), PointerTarget::kDrag, [&](PointerTarget& t) { t.OnDrag(info); });
}

void UiEventSystem::HandleUp(Vec2 position) {
    const Vec2 delta = position - lastPosition_;
    lastPosition_ = position;
    const PointerInfo info = Info(position, delta);
    SceneNode* hit = Raycast(position);
    // The release may carry movement of its own, so the drag gets one last step. The order is then
    // up, click, drag end.
    if (dragging_) Send(dragNode_.Get(), PointerTarget::kDrag, [&](PointerTarget& t) { t.OnDrag(info); });
    Send(pressNode_.Get(), PointerTarget::kUp, [&](PointerTarget& t) { t.OnPointerUp(info); });
    SceneNode* clicked = clickNode_.Get();
    // The release must lead to the same click node, not the same hit node: pressing a button's
    // icon and releasing on its label is a click, sliding off the button is not.
    if (eligibleForClick_ && clicked && HandlerNode(hit, PointerTarget::kClick) == clicked) {
        Send(clicked, PointerTarget::kClick, [&](PointerTarget& t) { t.OnPointerClick(info); });
    }
    if (dragging_) Send(dragNode_.Get(), PointerTarget::kDrag, [&](PointerTarget& t) { t.OnDragEnd(info); });
    // The state is cleared after the callbacks, so handlers still see the press and the drag
    // through PressedNode and IsDragging.
    pressed_ = false;
    dragging_ = false;
    eligibleForClick_ = false;
    pressNode_.Reset();
    clickNode_.Reset();
    dragNode_.Reset();
    // A lifted finger is no longer over anything.
    UpdateHover(nullptr, info);
}

// --- raycasts

SceneNode* UiEventSystem::Raycast(Vec2 screen) {
    const std::vector<Canvas*>& order = DrawOrder();
    // Canvases are drawn bottom first, so the search runs from the end to meet the topmost one
    // first.
    for (size_t i = order.size(); i-- > 0;) {
        Canvas* canvas = order[i];
        if (SceneNode* hit = RaycastNode(canvas->Node(), canvas->RootFrame(), canvas->ScaleFactor(), screen, true, false)) {
            return hit;
        }
    }
    return nullptr;
}

SceneNode* UiEventSystem::RaycastNode(SceneNode& node, const UiFrame& parentFrame, float scale, Vec2 screen,
                                      bool blocking, bool clipped) {
    // Searches in the reverse of painting order: the last child first, and the node's own graphics
    // after its children, since those are drawn over it.
    if (!node.ActiveSelf() || !node.IsAlive()) return nullptr;
    const Canvas* canvas = node.GetComponent<Canvas>();
    const UiFrame frame = (canvas && canvas->IsRootCanvas())
                              ? parentFrame
                              : RectTransform::ChildFrame(parentFrame, node.GetComponent<RectTransform>(), node);
    const UiAffine toPixels = UiAffine::Scale({scale, scale}) * frame.toCanvas;

    if (const CanvasGroup* group = node.GetComponent<CanvasGroup>(); group && group->Enabled()) {
        // Turning blocking off doesn't end the descent, because a group further down that ignores
        // its parents can turn it on again.
        if (!group->blocksRaycasts) blocking = false;
        else if (group->ignoreParentGroups) blocking = true;
    }
    // Masks cut the children only; the node's own graphics can be hit outside the mask, just as
    // they are painted there.
    bool childrenClipped = clipped;
    if (!clipped) {
        if (const RectMask* mask = node.GetComponent<RectMask>(); mask && mask->Enabled()) {
            childrenClipped = !toPixels.Bounds(frame.rect).Contains(screen);
        }
        if (const ScrollRect* list = node.GetComponent<ScrollRect>(); list && list->Enabled() && list->clipContent) {
            childrenClipped = childrenClipped || !list->ClipRectPixels().Contains(screen);
        }
    }
    if (!childrenClipped) {
        const auto& children = node.Children();
        for (size_t i = children.size(); i-- > 0;) {
            if (SceneNode* hit = RaycastNode(*children[i], frame, scale, screen, blocking, false)) return hit;
        }
    }
    if (clipped || !blocking) return nullptr;
    for (const auto& component : node.Components()) {
        auto* graphic = dynamic_cast<Graphic*>(component.get());
        if (!graphic || !graphic->IsActiveAndEnabled() || !graphic->IsRaycastTarget()) continue;
        UiAffine toLocal;
        // A transform flattened to zero scale has no inverse, so no local point exists to test.
        if (!toPixels.Invert(toLocal)) continue;
        if (graphic->HitTest(toLocal.Apply(screen), frame.rect)) return &node;
    }
    return nullptr;
}

}  // namespace Engine
