#include "gameplay/MineManager.h"

#include <string>

#include "platform/device/Log.h"
#include "platform/reflect/TypeRegistry.h"

namespace OrvekGames::GamePlay {

void MineManager::CleareMinesEvent() {
    OnMinesCountChanged.Clear();
    MinesCount = 0;
}

void MineManager::MinesCountChanged(int32_t delta) {
    Engine::Log::Info("MinesCountChanged " + std::to_string(delta));
    MinesCount += delta;
    OnMinesCountChanged.Raise();
}

JELLY_COMPONENT(MineManager, "MineManager");

}  // namespace OrvekGames::GamePlay
