#pragma once

#include <string>

namespace Engine {

class Scene;

/// The scene's UI as JSON, so tests and tools can check what a player would see: every root canvas
/// (active or not) with its scale, then each node under it depth-first with its path, its own and its
/// hierarchy's active flags, its screen rect in pixels, and what its UI components show: text, image
/// sprite and fill amount, control interactable flags, button click counts, toggle state, input field
/// text, focus and end-of-edit count.
std::string UiTreeJson(Scene& scene);

/// Writes UiTreeJson to `file` (replacing it whole); false, with the reason logged, when it cannot.
bool DumpUiTree(Scene& scene, const std::string& file);

}  // namespace Engine
