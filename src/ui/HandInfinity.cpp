#include "ui/HandInfinity.h"

#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/SceneNode.h"

namespace OrvekGames::UI {

JELLY_COMPONENT(HandInfinity, "HandInfinity");

void HandInfinity::OnUpdate() {
    if (GetRuntime().GetInput().PointerWentDown()) Node().SetActive(false);
}

}  // namespace OrvekGames::UI
