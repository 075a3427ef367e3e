/*
 * Carries choices and a loss streak from one scene load to the next, on a node that outlives the
 * reload.
 */
#include "data/NextLoad.h"

#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"

namespace OrvekGames::Data {

NextLoad& NextLoad::Of(Engine::Scene& scene) {
    // Looked up first, so an existing carrier keeps its values and no second one is made.
    if (NextLoad* carried = scene.FindComponentOfType<NextLoad>(true)) return *carried;
    Engine::SceneNode& node = scene.CreateNode("NextLoad");
    node.KeepAcrossReload();
    return node.AddComponent<NextLoad>();
}

void NextLoad::Clear() {
    chosenRoom = 0;
    playAtOnce = false;
    showSolution = false;
    lostRoom = 0;
    lossesInRow = 0;
}

int32_t NextLoad::CountLoss(int32_t number) {
    // Losses in rooms 3, 3, 5 return 1, 2, 1.
    if (number != lostRoom) lossesInRow = 0;
    lostRoom = number;
    return ++lossesInRow;
}

void NextLoad::DescribeFields(Engine::TypeBuilder<NextLoad>& /*t*/) {}

JELLY_COMPONENT(NextLoad, "NextLoad");

}  // namespace OrvekGames::Data
