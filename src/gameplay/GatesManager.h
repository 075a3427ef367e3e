#pragma once

#include <cstdint>
#include <vector>

#include "gameplay/DoorData.h"
#include "platform/object/Ref.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneNode.h"
#include "platform/tasks/Signal.h"
#include "platform/tasks/TimedTask.h"

namespace OrvekGames::GamePlay {

/// A gate with one lamp per button: each press lights its lamp, and once every button has been
/// pressed the gate swings open about its pivot's z axis.
class GatesManager : public Engine::Component {
public:
    std::vector<DoorData> doors;               // set in the editor
    float openTime = 1.5f;                     // seconds the swing takes
    float openAngle = 90.0f;                   // final z angle of the pivot, degrees
    Engine::Ref<Engine::SceneNode> doorPivot;  // the node that turns (set in the editor)
    int32_t openedCount = 0;                   // buttons pressed so far

    /// The swing has started (every button pressed).
    bool IsOpening() const { return static_cast<bool>(openDoor); }

    static void DescribeFields(Engine::TypeBuilder<GatesManager>& t);

protected:
    void OnCreate() override;

private:
    void OnButtonClicked(size_t door);
    Engine::TimedTask OpenDoor();

    std::vector<Engine::ScopedConnection> connections;
    Engine::TimedTask openDoor;
};

}  // namespace OrvekGames::GamePlay
