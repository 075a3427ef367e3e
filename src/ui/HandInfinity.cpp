#include "ui/HandInfinity.h"

#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/SceneNode.h"

namespace OrvekGames::UI {

JELLY_COMPONENT(HandInfinity, "HandInfinity");

// The tap on the start button that shows the hint must not also take it away.
void HandInfinity::OnUpdate() {
    const Engine::Input& input = GetRuntime().GetInput();
    if (input.PointerWentDown() && !input.PointerClaimed()) Node().SetActive(false);
}

}  // namespace OrvekGames::UI
