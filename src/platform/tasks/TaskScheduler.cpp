#include "platform/tasks/TaskScheduler.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/device/FrameClock.h"
#include "platform/device/Log.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneNode.h"
#include "platform/tasks/TaskFramePool.h"
#include "platform/tasks/TaskState.h"

namespace Engine {

namespace {

// Timed waits end this little early so that a float duration (0.1f is a hair above 0.1) and the
// summed frame times do not push a wait one frame late.
double TimeTolerance(double seconds) { return 1e-6 + std::fabs(seconds) * 1e-7; }

bool FrameWaitDue(const TaskState& task, const FrameClock& clock) {
    const bool laterFrame = clock.FrameCount() > task.waitFrame;
    switch (task.wait) {
        case TaskWaitKind::Ready:
            return true;
        case TaskWaitKind::NextFrame:
            return laterFrame;
        case TaskWaitKind::Seconds:
            return laterFrame && clock.TimeExact() >= task.waitUntil;
        case TaskWaitKind::RealSeconds:
            return laterFrame && clock.RealTime() >= task.waitUntil;
        default:
            return false;
    }
}

bool OwnerStillActive(const TaskState& task) {
    if (!task.ownerLife) return true;
    return task.ownerLife->alive && task.owner->Node().ActiveInHierarchy();
}

void DestroyFrame(TaskState& task) {
    if (auto frame = std::exchange(task.frame, {})) frame.destroy();
}

}  // namespace

namespace {
// Room for every task and wait a room keeps at once, so play never grows the lists.
constexpr size_t kReservedTasks = 256;
}  // namespace

TaskScheduler::TaskScheduler() {
    TaskFramePool::Reserve();
    tasks_.reserve(kReservedTasks);
    frameWaits_.reserve(kReservedTasks);
    endOfFrameWaits_.reserve(kReservedTasks);
}

TaskScheduler::~TaskScheduler() {
    StopAll();
    frameWaits_.clear();
    endOfFrameWaits_.clear();
    tasks_.clear();
}

const FrameClock& TaskScheduler::CurrentClock() const {
    static const FrameClock kNotYetTicking;
    return clock_ ? *clock_ : kNotYetTicking;
}

TimedTask TaskScheduler::Start(TimedTask task, const Component* owner) {
    const std::shared_ptr<TaskState>& state = task.state_;
    if (!state || state->ended) return task;
    if (state->started) {
        Log::Warning("a task was started twice; it goes on from where it is");
        return task;
    }
    state->started = true;
    state->scheduler = this;
    state->owner = owner;
    if (owner) state->ownerLife = owner->Life();
    tasks_.push_back(state);
    Step(state);
    return task;
}

void TaskScheduler::Step(const std::shared_ptr<TaskState>& task) {
    // The caller's reference may live in a vector that the body grows; hold our own.
    std::shared_ptr<TaskState> keep = task;
    keep->wait = TaskWaitKind::None;
    keep->running = true;
    keep->frame.resume();
    keep->running = false;
    if (keep->ended) {
        DestroyFrame(*keep);  // it was stopped while running; Stop already woke its waiters
    } else if (keep->frame.done()) {
        Finish(keep);
    }
}

void TaskScheduler::ResumeUnlessOwnerGone(const std::shared_ptr<TaskState>& task) {
    if (OwnerStillActive(*task)) {
        Step(task);
    } else {
        Stop(task);
    }
}

void TaskScheduler::Finish(const std::shared_ptr<TaskState>& task) {
    task->ended = true;
    tasksDirty_ = true;
    DestroyFrame(*task);
    WakeWaiters(*task, true);
}

void TaskScheduler::Stop(const std::shared_ptr<TaskState>& task) {
    if (!task || task->ended) return;
    std::shared_ptr<TaskState> keep = task;
    keep->ended = true;
    // A body that stops itself is on the stack: Step destroys its frame once it suspends.
    if (!keep->running) DestroyFrame(*keep);
    if (TaskScheduler* scheduler = keep->scheduler) {
        scheduler->tasksDirty_ = true;
        scheduler->WakeWaiters(*keep, false);
    }
}

void TaskScheduler::WakeWaiters(TaskState& ended, bool resumeNow) {
    if (ended.waiters.empty()) return;
    std::vector<TaskWaiterLink> waiters = std::move(ended.waiters);
    ended.waiters.clear();
    for (const TaskWaiterLink& link : waiters) {
        std::shared_ptr<TaskState> waiter = link.task.lock();
        if (!waiter || waiter->ended || waiter->wait != TaskWaitKind::Tasks || waiter->waitSerial != link.serial) {
            continue;
        }
        if (--waiter->pendingTasks > 0) continue;
        if (resumeNow) {
            ResumeUnlessOwnerGone(waiter);
        } else {
            // Stopping happens anywhere (teardown of a node, other callbacks); the waiter goes on at
            // the next point of the frame where tasks run instead.
            waiter->wait = TaskWaitKind::Ready;
            frameWaits_.push_back({waiter, waiter->waitSerial});
        }
    }
}

void TaskScheduler::Enqueue(std::vector<QueuedWait>& queue, TaskState& task) {
    queue.push_back({task.shared_from_this(), task.waitSerial});
}

void TaskScheduler::WaitOnClock(TaskState& task, TaskWaitKind kind, double amount) {
    if (task.ended) return;  // stopped itself: stays suspended until Step destroys it
    const FrameClock& clock = CurrentClock();
    task.wait = kind;
    ++task.waitSerial;
    task.waitFrame = clock.FrameCount();
    if (kind == TaskWaitKind::Seconds) {
        task.waitUntil = clock.TimeExact() + amount - TimeTolerance(amount);
    } else if (kind == TaskWaitKind::RealSeconds) {
        task.waitUntil = clock.RealTime() + amount - TimeTolerance(amount);
    }
    Enqueue(kind == TaskWaitKind::EndOfFrame ? endOfFrameWaits_ : frameWaits_, task);
}

bool TaskScheduler::WaitOnTasks(TaskState& task, const TimedTask* awaited, size_t count) {
    for (size_t i = 0; i < count && !task.ended; ++i) {
        const std::shared_ptr<TaskState>& other = awaited[i].state_;
        if (other && !other->started && !other->ended) Start(awaited[i], task.owner);
    }
    if (task.ended) return true;

    int pending = 0;
    for (size_t i = 0; i < count; ++i) {
        const TaskState* other = awaited[i].state_.get();
        if (other == &task) {
            Log::Error("a task waited for itself; it goes on without waiting");
        } else if (other && !other->ended) {
            ++pending;
        }
    }
    if (pending == 0) return false;

    task.wait = TaskWaitKind::Tasks;
    ++task.waitSerial;
    task.pendingTasks = pending;
    for (size_t i = 0; i < count; ++i) {
        TaskState* other = awaited[i].state_.get();
        if (other && other != &task && !other->ended) {
            other->waiters.push_back({task.weak_from_this(), task.waitSerial});
        }
    }
    return true;
}

template <class IsDue>
void TaskScheduler::RunQueue(std::vector<QueuedWait>& queue, IsDue&& isDue) {
    // Waits that begin during this pass land past `count` and are left for the next one. The
    // queue is compacted in place as it is walked, which keeps the order of the waits.
    const size_t count = queue.size();
    size_t kept = 0;
    for (size_t i = 0; i < count; ++i) {
        QueuedWait entry = std::move(queue[i]);
        TaskState& task = *entry.task;
        if (task.ended || task.waitSerial != entry.serial) continue;
        if (!isDue(task)) {
            queue[kept++] = std::move(entry);
            continue;
        }
        ResumeUnlessOwnerGone(entry.task);
    }
    const size_t end = queue.size();
    for (size_t i = count; i < end; ++i) queue[kept++] = std::move(queue[i]);
    queue.resize(kept);
}

void TaskScheduler::ResumeFrameWaiters(const FrameClock& clock) {
    clock_ = &clock;
    RunQueue(frameWaits_, [&clock](const TaskState& task) { return FrameWaitDue(task, clock); });
    CompactTasks();
}

void TaskScheduler::ResumeEndOfFrame() {
    RunQueue(endOfFrameWaits_, [](const TaskState& task) { return task.wait == TaskWaitKind::EndOfFrame; });
    CompactTasks();
}

void TaskScheduler::StopOwnedBy(const Component& owner) {
    ++tasksWalkDepth_;
    // Stopping runs the destructors of the task's locals, which may start or stop other tasks.
    for (size_t i = 0; i < tasks_.size(); ++i) {
        if (tasks_[i]->owner == &owner && !tasks_[i]->ended) Stop(tasks_[i]);
    }
    --tasksWalkDepth_;
    CompactTasks();
}

void TaskScheduler::StopAll() {
    ++tasksWalkDepth_;
    for (size_t i = 0; i < tasks_.size(); ++i) Stop(tasks_[i]);
    --tasksWalkDepth_;
    CompactTasks();
}

int TaskScheduler::RunningCount() const {
    return static_cast<int>(std::count_if(tasks_.begin(), tasks_.end(),
                                          [](const std::shared_ptr<TaskState>& task) { return !task->ended; }));
}

void TaskScheduler::CompactTasks() {
    if (!tasksDirty_ || tasksWalkDepth_ > 0) return;
    tasksDirty_ = false;
    size_t kept = 0;
    for (size_t i = 0; i < tasks_.size(); ++i) {
        if (!tasks_[i]->ended) tasks_[kept++] = std::move(tasks_[i]);
    }
    tasks_.resize(kept);
}

}  // namespace Engine
