/*
 * Takes a snapshot of the scene's UI as indented JSON and puts it on disk. Layout is brought up to
 * date first, then each root canvas is walked depth-first into one flat list of node entries, so a
 * node's place in the tree is read from its path. The saving half writes that text to a temporary
 * file beside the target and renames it into place, so a failed write leaves an earlier dump as it
 * was.
 */
#include "platform/ui/UiDump.h"

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/Runtime.h"
#include "platform/device/Device.h"
#include "platform/device/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiEventSystem.h"

namespace Engine {

namespace {

using Json = nlohmann::ordered_json;

Json RectJson(const UiRect& r) { return Json::array({r.x, r.y, r.width, r.height}); }

// Keys for a component appear only when the node has one, so a reader must take a missing key as
// "no such component", not as false or empty. The JSON type keeps insertion order, so the order of
// the assignments here is the order in the output.
void DumpNode(const SceneNode& node, Json& nodes) {
    Json entry;
    entry["path"] = node.Path();
    entry["active"] = node.ActiveSelf();
    entry["activeInHierarchy"] = node.ActiveInHierarchy();
    if (const RectTransform* rect = node.GetComponent<RectTransform>()) entry["rect"] = RectJson(rect->ScreenRect());
    if (const Text* text = node.GetComponent<Text>()) {
        entry["text"] = text->GetText();
        entry["textEnabled"] = text->Enabled();
    }
    if (const Image* image = node.GetComponent<Image>()) {
        entry["sprite"] = image->GetSprite().Path();
        entry["fillAmount"] = image->GetFillAmount();
        entry["imageEnabled"] = image->Enabled();
    }
    if (const Selectable* control = node.GetComponent<Selectable>()) {
        entry["interactable"] = control->IsInteractable();
    }
    if (const Button* button = node.GetComponent<Button>()) entry["clicks"] = button->ClickCount();
    if (const Toggle* toggle = node.GetComponent<Toggle>()) entry["isOn"] = toggle->GetIsOn();
    if (const InputField* field = node.GetComponent<InputField>()) {
        entry["inputText"] = field->GetText();
        entry["focused"] = field->IsFocused();
        entry["endEdits"] = field->EndEditCount();
        entry["lastEndEdit"] = field->LastEndEditText();
    }
    // The entry goes in before the recursion, which puts a parent ahead of its descendants. It is
    // moved from here and must not be used below.
    nodes.push_back(std::move(entry));
    for (const SceneNode* child : node.Children()) {
        if (child->IsAlive()) DumpNode(*child, nodes);
    }
}

}  // namespace

std::string UiTreeJson(Scene& scene) {
    // The rects read below come from the last layout, so it is run now. Without an event system
    // the dump still goes ahead, with the rects as they stand.
    if (UiEventSystem* system = UiEventSystem::Find(scene)) system->UpdateLayout();
    const Device& device = scene.GetRuntime().GetDevice();
    Json root;
    root["screen"] = Json::array({device.ScreenWidth(), device.ScreenHeight()});
    const PixelRect& safe = device.SafeArea();
    root["safeArea"] = Json::array({safe.x, safe.y, safe.width, safe.height});
    Json canvases = Json::array();
    for (Canvas* canvas : scene.FindComponentsOfType<Canvas>(true)) {
        // A nested canvas is reached as a plain node in the walk from its root; giving it an entry
        // here would dump its subtree twice.
        if (!canvas->IsRootCanvas()) continue;
        Json entry;
        entry["path"] = canvas->Node().Path();
        entry["active"] = canvas->IsActiveAndEnabled();
        entry["sortingOrder"] = canvas->sortingOrder;
        entry["scaleFactor"] = canvas->ScaleFactor();
        const Vec2 size = canvas->Size();
        entry["size"] = Json::array({size.x, size.y});
        Json nodes = Json::array();
        DumpNode(canvas->Node(), nodes);
        entry["nodes"] = std::move(nodes);
        canvases.push_back(std::move(entry));
    }
    root["canvases"] = std::move(canvases);
    return root.dump(2) + "\n";
}

bool DumpUiTree(Scene& scene, const std::string& file) {
    const std::string text = UiTreeJson(scene);
    const std::string temporary = file + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        // The flush is part of the test because a buffered write can seem to succeed and fail only
        // when it reaches the disk. The enclosing block closes the stream before the rename.
        if (!out || !(out << text) || !out.flush()) {
            Log::Error("dump-ui: cannot write " + temporary);
            return false;
        }
    }
    if (std::rename(temporary.c_str(), file.c_str()) != 0) {
        Log::Error("dump-ui: cannot replace " + file);
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace Engine
