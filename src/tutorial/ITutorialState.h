#pragma once

#include <functional>

#include "platform/math/Vec3.h"
#include "platform/scene/Component.h"
#include "platform/tasks/Signal.h"

namespace OrvekGames::Tutorial {

/// One step of a tutorial group. The tutorial manager sets it up with Init and starts it with
/// StartState; the step decides for itself when it applies and raises its completion signal
/// (reached through SubscribeStateComplited) when the player has done what it shows.
template <class Config, class Container>
class ITutorialState : public Engine::Component {
public:
    using StateComplitedHandler = std::function<void()>;

    /// Subscribes to the step's completion; the connection names the subscription.
    virtual Engine::SignalConnection SubscribeStateComplited(StateComplitedHandler handler) = 0;
    virtual void UnsubscribeStateComplited(Engine::SignalConnection connection) = 0;
    /// Hands the step the game configuration and the managers container.
    virtual void Init(const Config* gameConfig, Container* container) = 0;
    /// Arms the step: from here on it watches for its own conditions.
    virtual void StartState() = 0;
    /// The step takes over the screen while it runs.
    virtual bool IsForceTutorial() = 0;
    /// The step applies as soon as the room starts.
    virtual bool IsReadyOnStart() = 0;

protected:
    ITutorialState() = default;

    virtual void ShowHand(Engine::Vec3 position) = 0;
    virtual void HideHand() = 0;
};

}  // namespace OrvekGames::Tutorial
