/*
 * Draws the finger of a replayed script by moving two images. Follow chooses the path; ShowAt then
 * picks the drag for the room's clock, its fade and how far along it is, and Place puts each image
 * there. Without a path ShowAt does nothing.
 */
#include "ghost/DragMarks.h"

#include "ghost/GhostPath.h"
#include "platform/core/Runtime.h"
#include "platform/device/Device.h"
#include "platform/input/InputReplayer.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/RectTransform.h"

namespace OrvekGames::Ghost {

JELLY_COMPONENT(DragMarks, "DragMarks");

void DragMarks::DescribeFields(Engine::TypeBuilder<DragMarks>& t) {
    t.Field("pressMark", &DragMarks::pressMark).Field("fingerMark", &DragMarks::fingerMark);
}

void DragMarks::OnCreate() {
    // Place overwrites the alpha, so the pictures' own is read once here: 0.8 at half fade is
    // drawn at 0.4.
    if (pressMark) pressAlpha = pressMark->GetColor().a;
    if (fingerMark) fingerAlpha = fingerMark->GetColor().a;
    Hide();
}

void DragMarks::Follow(const GhostPath* followed) {
    // The path is borrowed, so it must outlive its use here or be replaced by another call.
    path = followed;
    Hide();
}

void DragMarks::ShowAt(float roomTime) {
    if (!path) return;
    // The last drag begun by now: the drags come in order and never overlap.
    const GhostPath::Drag* shown = nullptr;
    for (const GhostPath::Drag& drag : path->Drags()) {
        if (drag.downTime > roomTime) break;
        shown = &drag;
    }
    if (!shown || roomTime > shown->upTime + kLinger) {
        Hide();
        return;
    }
    // Released at 2.0 and shown at 2.35, the marks are at 1 - 0.35 / 0.7, half their opacity.
    const float fade = roomTime <= shown->upTime ? 1.0f : 1.0f - (roomTime - shown->upTime) / kLinger;
    // The finger moves from the press to the release over the drag.
    const float span = shown->upTime - shown->downTime;
    // A drag without length in time would divide by zero; it counts as finished, with the finger
    // at its release point.
    const float along = span > 0.0f && roomTime < shown->upTime ? (roomTime - shown->downTime) / span : 1.0f;
    Place(pressMark.Get(), shown->from, pressAlpha * fade);
    Place(fingerMark.Get(), shown->from + (shown->to - shown->from) * along, fingerAlpha * fade);
}

bool DragMarks::Showing() const {
    return (pressMark && pressMark->Node().ActiveSelf()) || (fingerMark && fingerMark->Node().ActiveSelf());
}

void DragMarks::Hide() {
    if (pressMark) pressMark->Node().SetActive(false);
    if (fingerMark) fingerMark->Node().SetActive(false);
}

void DragMarks::Place(Engine::Image* mark, Engine::Vec2 scriptPosition, float alpha) {
    if (!mark) return;
    auto* rect = mark->Node().GetComponent<Engine::RectTransform>();
    if (!rect) return;
    const Engine::Device& device = GetRuntime().GetDevice();
    const Engine::Vec2 screen{static_cast<float>(device.ScreenWidth()), static_cast<float>(device.ScreenHeight())};
    rect->SetScreenPosition(Engine::InputReplayer::MapBetween(scriptPosition, path->Screen(), screen));
    mark->SetColor(mark->GetColor().WithAlpha(alpha));
    mark->Node().SetActive(true);
}

}  // namespace OrvekGames::Ghost
