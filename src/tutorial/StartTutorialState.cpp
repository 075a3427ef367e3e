/*
 * Holds what the tutorial steps share: subscriptions are forwarded to OnStateComplited, Init keeps
 * the configuration and container, and StartState switches the visuals on. Init has to come before
 * StartState, because the visuals are reached through the container and without it nothing is
 * shown. Operations a step leaves out log an error and carry on.
 */
#include "tutorial/StartTutorialState.h"

#include <utility>

#include "core/ManagersContainer.h"
#include "platform/device/Log.h"
#include "platform/scene/SceneNode.h"

namespace OrvekGames::Tutorial {

namespace {

// The step's author forgot to override an operation; the tutorial must not stop the game for it.
void ReportNotImplemented(const char* operation) {
    Engine::Log::Error(std::string("StartTutorialState.") + operation + " is not implemented by this step");
}

}  // namespace

Engine::SignalConnection StartTutorialState::SubscribeStateComplited(StateComplitedHandler handler) {
    return OnStateComplited.Subscribe(std::move(handler));
}

void StartTutorialState::UnsubscribeStateComplited(Engine::SignalConnection connection) {
    OnStateComplited.Unsubscribe(connection);
}

void StartTutorialState::Init(const GameConfig* config, IManagersContainer<GameConfig>* managers) {
    gameConfig = config;
    // The cast gives null for a null pointer as well as for another container type, so users of
    // GetContainer must check its result.
    container = Engine::Ref<ManagersContainer>(dynamic_cast<ManagersContainer*>(managers));
}

ManagersContainer* StartTutorialState::GetContainer() const { return container.Get(); }

void StartTutorialState::StartState() {
    // When IsForceTutorial is not overridden, its false ends the test here, and IsReadyOnStart is
    // neither called nor reported.
    if (!IsForceTutorial() || !IsReadyOnStart()) return;
    ManagersContainer* managers = container.Get();
    auto* tutorial = managers ? managers->GetTutorialManager() : nullptr;
    if (Engine::SceneNode* back = tutorial ? tutorial->GetBack() : nullptr) back->SetActive(true);
}

bool StartTutorialState::IsForceTutorial() {
    ReportNotImplemented("IsForceTutorial");
    return false;
}

bool StartTutorialState::IsReadyOnStart() {
    ReportNotImplemented("IsReadyOnStart");
    return false;
}

void StartTutorialState::ShowHand(Engine::Vec3 /*position*/) { ReportNotImplemented("ShowHand"); }

void StartTutorialState::HideHand() { ReportNotImplemented("HideHand"); }

}  // namespace OrvekGames::Tutorial
