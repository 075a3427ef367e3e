#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/tasks/TimedTask.h"

namespace Engine {

class Component;
class FrameClock;
struct TaskState;

/// Keeps the running tasks and resumes each at the point of the frame it waits for.
/// Runtime::Frame calls the Resume functions; components start tasks with StartTask.
/// Tasks due in the same phase resume in the order they began waiting. Steady-state resuming
/// allocates nothing: the wait queues are reused from frame to frame.
class TaskScheduler {
public:
    TaskScheduler();
    /// Stops whatever is still running.
    ~TaskScheduler();
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;

    /// Phase 5: tasks waiting for the next frame, and those whose seconds (frame clock) or
    /// milliseconds (real clock) are up. A wait never ends in the frame that started it.
    void ResumeFrameWaiters(const FrameClock& clock);
    /// Phase 8: tasks waiting for the end of the frame (those that began waiting in this very
    /// phase wait for the next frame's).
    void ResumeEndOfFrame();
    /// Stops, for good, every task owned by the component (destroyed, or its node deactivated).
    void StopOwnedBy(const Component& owner);
    void StopAll();
    /// Tasks started and not yet ended.
    int RunningCount() const;

    /// Starts a built task: its first step runs inside this call. `owner` may be null (tests,
    /// engine services): such a task runs until it ends or is stopped. Component::StartTask is
    /// the way in for game code; it refuses inactive owners.
    TimedTask Start(TimedTask task, const Component* owner = nullptr);

    const FrameClock* Clock() const { return clock_; }
    void SetClock(const FrameClock& clock) { clock_ = &clock; }

    // Used by TimedTask and its awaiters.
    static void Stop(const std::shared_ptr<TaskState>& task);
    void WaitOnClock(TaskState& task, TaskWaitKind kind, double amount);
    /// Returns true when the task has to suspend (something is still running, or it was stopped).
    bool WaitOnTasks(TaskState& task, const TimedTask* awaited, size_t count);

private:
    struct QueuedWait {
        std::shared_ptr<TaskState> task;
        uint32_t serial = 0;
    };

    const FrameClock& CurrentClock() const;
    void Step(const std::shared_ptr<TaskState>& task);
    void ResumeUnlessOwnerGone(const std::shared_ptr<TaskState>& task);
    void Finish(const std::shared_ptr<TaskState>& task);
    void WakeWaiters(TaskState& ended, bool resumeNow);
    void Enqueue(std::vector<QueuedWait>& queue, TaskState& task);
    template <class IsDue>
    void RunQueue(std::vector<QueuedWait>& queue, IsDue&& isDue);
    void CompactTasks();

    std::vector<std::shared_ptr<TaskState>> tasks_;  // in start order
    std::vector<QueuedWait> frameWaits_;             // phase 5, in the order the waits began
    std::vector<QueuedWait> endOfFrameWaits_;        // phase 8
    const FrameClock* clock_ = nullptr;
    int tasksWalkDepth_ = 0;  // tasks_ is being walked: compact later
    bool tasksDirty_ = false;
};

}  // namespace Engine
