// Component::StartTask lives with the tasks: the scene only declares it.
#include "platform/device/Log.h"
#include "platform/scene/Component.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/tasks/TaskScheduler.h"
#include "platform/tasks/TimedTask.h"

namespace Engine {

TimedTask Component::StartTask(TimedTask task) {
    if (!IsAlive() || !node_ || !node_->ActiveInHierarchy()) {
        // Like a task on a deactivated node, it would never be resumed: refuse it outright.
        Log::Warningf("task not started: node '%s' is inactive or destroyed",
                      node_ ? node_->Name().c_str() : "");
        task.Stop();
        return task;
    }
    return node_->GetScene().Services().tasks->Start(std::move(task), this);
}

}  // namespace Engine
