/*
 * Ties coroutines to the scheduler: frames come from the pool, and each co_await becomes a
 * scheduler wait. Calling a task coroutine allocates its frame, then builds the shared state that
 * owns it. Awaiters reach the scheduler through that state, so a body can await only after Start
 * has set it.
 */
#include "platform/tasks/TimedTask.h"

#include <exception>
#include <string>

#include "platform/device/Log.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneNode.h"
#include "platform/tasks/TaskFramePool.h"
#include "platform/tasks/TaskScheduler.h"
#include "platform/tasks/TaskState.h"

namespace Engine {

// The scheduler nulls the handle when it destroys a frame, so none is destroyed twice.
TaskState::~TaskState() {
    if (frame) frame.destroy();
}

void TimedTask::Stop() { TaskScheduler::Stop(state_); }

bool TimedTask::IsRunning() const { return state_ && state_->started && !state_->ended; }

bool TimedTask::Done() const { return !state_ || state_->ended; }

void* TimedTask::promise_type::operator new(std::size_t bytes) { return TaskFramePool::Allocate(bytes); }

// The size picks the free list again: 200 bytes maps to the 256-byte class both times.
void TimedTask::promise_type::operator delete(void* frame, std::size_t bytes) noexcept {
    TaskFramePool::Free(frame, bytes);
}

TimedTask TimedTask::promise_type::get_return_object() {
    auto state = std::allocate_shared<TaskState>(TaskFramePool::Allocator<TaskState>{});
    state->frame = Handle::from_promise(*this);
    // Kept raw, since a shared pointer inside the frame would form a cycle with the state that
    // owns it.
    this->state = state.get();
    return TimedTask(std::move(state));
}

void TimedTask::promise_type::unhandled_exception() const noexcept {
    std::string what = "an unknown exception";
    try {
        throw;
    } catch (const std::exception& error) {
        what = error.what();
    } catch (...) {
    }
    // The owner is a raw pointer, so its life token is checked before it is read.
    if (state && state->ownerLife && state->ownerLife->alive) {
        Log::Errorf("task on '%s' failed and was ended: %s", state->owner->Node().Name().c_str(), what.c_str());
    } else {
        Log::Errorf("task failed and was ended: %s", what.c_str());
    }
}

void ClockAwait::await_suspend(TimedTask::Handle handle) const {
    TaskState& task = *handle.promise().state;
    task.scheduler->WaitOnClock(task, kind, amount);
}

ClockAwait NextFrame() { return {TaskWaitKind::NextFrame, 0}; }

ClockAwait EndOfFrame() { return {TaskWaitKind::EndOfFrame, 0}; }

ClockAwait WaitSeconds(float seconds) { return {TaskWaitKind::Seconds, static_cast<double>(seconds)}; }

ClockAwait WaitRealMilliseconds(int milliseconds) {
    return {TaskWaitKind::RealSeconds, static_cast<double>(milliseconds) / 1000.0};
}

// Returning false resumes the body at once, as when the awaited task ends within its first step.
bool TaskAwait::await_suspend(TimedTask::Handle handle) {
    TaskState& task = *handle.promise().state;
    return task.scheduler->WaitOnTasks(task, &this->task, 1);
}

bool AllTasksAwait::await_suspend(TimedTask::Handle handle) {
    TaskState& task = *handle.promise().state;
    return task.scheduler->WaitOnTasks(task, tasks.data(), tasks.size());
}

AllTasksAwait WhenAll(std::vector<TimedTask> tasks) { return AllTasksAwait{std::move(tasks)}; }

}  // namespace Engine
