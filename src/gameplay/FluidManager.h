#pragma once

#include <vector>

#include "gameplay/LeverManager.h"
#include "platform/object/Ref.h"
#include "platform/physics/Collider.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneNode.h"
#include "platform/tasks/Signal.h"
#include "platform/tasks/TimedTask.h"

namespace OrvekGames::GamePlay {

/// A tank of fluid held by a lever. When the lever opens the fluid drains away: it stops being
/// dangerous at once (its colliders go off) and its surface sinks out of sight over `drainTime`.
class FluidManager : public Engine::Component {
public:
    Engine::Ref<LeverManager> leverManager;                // the lever that holds the fluid (set in the editor)
    Engine::Ref<Engine::SceneNode> surface;                // the visible fluid; it sinks as it drains
    std::vector<Engine::Ref<Engine::Collider>> colliders;  // what makes the fluid act (a goo trigger)
    float drainTime = 2.0f;                                // seconds the fluid takes to drain

    /// The lever opened and the fluid is draining or gone.
    bool IsDrained() const { return drained; }

    static void DescribeFields(Engine::TypeBuilder<FluidManager>& t);

protected:
    void OnCreate() override;

private:
    void Drain();
    Engine::TimedTask Sink();

    Engine::ScopedConnection leverConnection;
    Engine::TimedTask sink;
    bool drained = false;
};

}  // namespace OrvekGames::GamePlay
