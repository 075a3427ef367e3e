#pragma once

#include <memory>
#include <vector>

namespace Engine {

class Component;
class FrameClock;
class TimedTask;
struct TaskState;

/// Keeps the running tasks and resumes each at the point of the frame it waits for.
/// Runtime::Frame calls the Resume functions; components start tasks with StartTask.
class TaskScheduler {
public:
    TaskScheduler();
    ~TaskScheduler();

    /// Phase 5: tasks waiting for the next frame, and those whose seconds (frame clock) or
    /// milliseconds (real clock) are up. A wait never ends in the frame that started it.
    void ResumeFrameWaiters(const FrameClock& clock);
    /// Phase 8: tasks waiting for the end of the frame.
    void ResumeEndOfFrame();
    /// Stops, for good, every task owned by the component (destroyed, or its node deactivated).
    void StopOwnedBy(const Component& owner);
    void StopAll();
    int RunningCount() const;

    // Used by TimedTask and its awaiters.
    void Adopt(const std::shared_ptr<TaskState>& task);
    const FrameClock* Clock() const { return clock_; }
    void SetClock(const FrameClock& clock) { clock_ = &clock; }

private:
    std::vector<std::shared_ptr<TaskState>> tasks_;
    const FrameClock* clock_ = nullptr;
};

}  // namespace Engine
