/*
 * Finds the loaded room and the tutorial visuals through the managers container that each step
 * keeps. Number and Target go through RoomOf to the level and its helper, while ShowArrow goes
 * through the tutorial manager to its back node. Nothing is cached here, so the lookup is repeated
 * on each call, and a missing link ends in 0 or null.
 */
#include "tutorial/TutorialRoom.h"

#include <string>

#include "core/IGamePlayManager.h"
#include "core/ManagersContainer.h"
#include "gameplay/LevelManager.h"
#include "platform/device/Log.h"
#include "platform/math/Quat.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "tutorial/StartTutorialHelper.h"
#include "tutorial/StartTutorialState.h"

namespace OrvekGames::Tutorial {

namespace {

// The room the referee of the step's scene plays (null before one is loaded).
const GamePlay::LevelManager* RoomOf(const StartTutorialState& state) {
    ManagersContainer* managers = state.GetContainer();
    GamePlay::IGamePlayManager* referee = managers ? managers->GetGamePlayManager() : nullptr;
    return referee ? referee->GetLevelManager() : nullptr;
}

}  // namespace

int32_t TutorialRoom::Number(const StartTutorialState& state) {
    const GamePlay::LevelManager* room = RoomOf(state);
    // The 0 differs from the kRoom values 1 and 3, so a step started with no room loaded returns
    // early, as in a foreign room.
    return room && room->GetLevelData() ? room->GetLevelData()->number : 0;
}

Engine::SceneNode* TutorialRoom::Target(const StartTutorialState& state, size_t index, const char* step) {
    const GamePlay::LevelManager* room = RoomOf(state);
    const StartTutorialHelper* helper = room ? room->GetTutorialHelper() : nullptr;
    // The index is tested before the list is read: with one target listed, index 1 fails 1 < 1 and
    // gives null, as does an empty entry.
    Engine::SceneNode* target = helper && index < helper->GetTarget().size() ? helper->GetTarget()[index].Get() : nullptr;
    if (!target) {
        Engine::Log::Warning(std::string(step) + ": room " + std::to_string(Number(state)) + " names no tutorial target " +
                             std::to_string(index) + "; the step waits");
    }
    return target;
}

Engine::SceneNode* TutorialRoom::ShowArrow(const StartTutorialState& state, const Engine::Asset<Engine::Template>& arrow,
                                           const char* step) {
    ManagersContainer* managers = state.GetContainer();
    auto* tutorial = managers ? managers->GetTutorialManager() : nullptr;
    Engine::SceneNode* back = tutorial ? tutorial->GetBack() : nullptr;
    if (!back || !arrow) {
        Engine::Log::Warning(std::string(step) + ": no tutorial visuals or arrow template; the step shows nothing");
        return nullptr;
    }
    // The copy is made in the scene that owns back; the calling step keeps it and has to move and
    // destroy it.
    return &back->GetScene().Instantiate(*arrow, back->Position(), Engine::Quat::Identity(), back);
}

}  // namespace OrvekGames::Tutorial
