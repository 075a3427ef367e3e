#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/object/Object.h"
#include "platform/tasks/Coroutine.h"
#include "platform/tasks/TimedTask.h"

namespace Engine {

class Component;
class TaskScheduler;

/// A task waiting for another one to end, as that other task records it.
struct TaskWaiterLink {
    std::weak_ptr<TaskState> task;
    uint32_t serial = 0;  // the waiter's wait this link belongs to; a later wait makes it stale
};

/// The shared state behind TimedTask handles: the coroutine frame (owned here) and what the task
/// waits for. Only the tasks folder touches it.
struct TaskState : std::enable_shared_from_this<TaskState> {
    TaskState() = default;
    TaskState(const TaskState&) = delete;
    TaskState& operator=(const TaskState&) = delete;
    /// Destroys the frame of a task that was built but never started.
    ~TaskState();

    coro::coroutine_handle<> frame;  // null once destroyed
    TaskScheduler* scheduler = nullptr;
    const Component* owner = nullptr;
    std::shared_ptr<LifeToken> ownerLife;  // null for tasks without an owner

    TaskWaitKind wait = TaskWaitKind::None;
    uint32_t waitSerial = 0;  // bumped by every wait, so queue entries of older waits are ignored
    int64_t waitFrame = 0;    // frame count when the wait began
    double waitUntil = 0;     // clock reading (frame or real) that ends a timed wait
    int pendingTasks = 0;     // awaited tasks still running
    std::vector<TaskWaiterLink> waiters;

    bool started = false;
    bool running = false;  // inside its own body right now
    bool ended = false;    // finished, failed or stopped: for good
};

}  // namespace Engine
