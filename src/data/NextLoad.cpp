#include "data/NextLoad.h"

#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"

namespace OrvekGames::Data {

NextLoad& NextLoad::Of(Engine::Scene& scene) {
    if (NextLoad* carried = scene.FindComponentOfType<NextLoad>(true)) return *carried;
    Engine::SceneNode& node = scene.CreateNode("NextLoad");
    node.KeepAcrossReload();
    return node.AddComponent<NextLoad>();
}

void NextLoad::Clear() {
    chosenRoom = 0;
    playAtOnce = false;
}

void NextLoad::DescribeFields(Engine::TypeBuilder<NextLoad>& /*t*/) {}

JELLY_COMPONENT(NextLoad, "NextLoad");

}  // namespace OrvekGames::Data
