/*
 * Holds the configuration that record defaults are taken from.
 */
#include "data/IDataManager.h"

#include <utility>

namespace OrvekGames::Data {

const GameConfig& IDataManager::GetGameConfig() const {
    // Static, so the returned reference outlives the call.
    static const GameConfig kDefaults;
    return gameConfig ? *gameConfig : kDefaults;
}

void IDataManager::SetGameConfig(Engine::Asset<GameConfig> gameConfig) { this->gameConfig = std::move(gameConfig); }

}  // namespace OrvekGames::Data
