#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/tasks/Coroutine.h"

namespace Engine {

struct TaskState;
class TaskScheduler;

/// A frame-stepped routine written as a coroutine:
///
///     TimedTask Burn() { Ignite(); co_await WaitSeconds(1.5f); PutOut(); }
///     if (fire) fire.Stop();
///     fire = StartTask(Burn());
///
/// Calling the coroutine builds it suspended; Component::StartTask runs its first step inside the
/// call and the scheduler resumes it at the point of the frame it waits for. The handle is cheap
/// to copy and every copy names the same task.
class TimedTask {
public:
    struct promise_type;
    using Handle = coro::coroutine_handle<promise_type>;

    /// An empty handle: it holds no task, counts as done, and awaiting it does not wait.
    TimedTask() = default;

    /// Ends the task for good; it never resumes again. Its coroutine frame is destroyed at once, or,
    /// when the task stops itself, as soon as its body reaches its next co_await or its end.
    /// Stopping an empty, ended or never-started task is harmless (the latter then never runs).
    void Stop();
    /// Started and not yet ended.
    bool IsRunning() const;
    /// Ended: ran to its end, failed with an exception, or was stopped. True for an empty handle,
    /// false for a task that was built but never started.
    bool Done() const;
    /// Holds a task (as opposed to a default-constructed handle).
    explicit operator bool() const { return state_ != nullptr; }
    /// Two handles name the same task.
    friend bool operator==(const TimedTask& a, const TimedTask& b) { return a.state_ == b.state_; }

private:
    friend class TaskScheduler;
    friend struct TaskAwait;
    friend struct AllTasksAwait;

    explicit TimedTask(std::shared_ptr<TaskState> state) : state_(std::move(state)) {}

    std::shared_ptr<TaskState> state_;
};

/// The coroutine side of a TimedTask. Exceptions escaping the body are logged as errors and end
/// the task; they never reach the frame loop.
struct TimedTask::promise_type {
    /// Frames come from the task pool: starting a task in play allocates nothing.
    static void* operator new(std::size_t bytes);
    static void operator delete(void* frame, std::size_t bytes) noexcept;

    TimedTask get_return_object();
    coro::suspend_always initial_suspend() const noexcept { return {}; }
    coro::suspend_always final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    void unhandled_exception() const noexcept;

    TaskState* state = nullptr;  // owned by the TimedTask handles and the scheduler, outlives the frame
};

/// What a suspended task is waiting for.
enum class TaskWaitKind {
    None,
    NextFrame,    // phase 5 of the next frame
    EndOfFrame,   // phase 8 of this frame
    Seconds,      // frame clock (scaled), checked in phase 5
    RealSeconds,  // real clock, checked in phase 5
    Tasks,        // other tasks to end
    Ready,        // resumes in the next phase 5 (an awaited task was stopped)
};

/// Awaitable for the clock waits below.
struct ClockAwait {
    TaskWaitKind kind = TaskWaitKind::NextFrame;
    double amount = 0;  // seconds for Seconds and RealSeconds

    bool await_ready() const noexcept { return false; }
    void await_suspend(TimedTask::Handle handle) const;
    void await_resume() const noexcept {}
};

/// Resumes in phase 5 (after every update) of the next frame.
ClockAwait NextFrame();
/// Resumes in phase 8 of this frame, after drawing (the next frame's, when awaited in phase 8).
ClockAwait EndOfFrame();
/// Resumes in phase 5 of the first later frame whose frame time (scaled) has reached the start
/// of the wait plus `seconds`; never in the frame that started the wait, even for 0.
ClockAwait WaitSeconds(float seconds);
/// As WaitSeconds, on the real clock (unscaled, keeps running while the game is paused).
ClockAwait WaitRealMilliseconds(int milliseconds);

/// Awaitable for `co_await task`: continues when that task ends. A task never started is started
/// first, with the awaiting task's owner, its first step inline. A task that runs to its end
/// resumes its waiters right away; a stopped one resumes them in the next phase 5.
struct TaskAwait {
    TimedTask task;

    bool await_ready() const noexcept { return false; }
    bool await_suspend(TimedTask::Handle handle);
    void await_resume() const noexcept {}
};

/// `co_await someTask;`
inline TaskAwait operator co_await(TimedTask task) { return TaskAwait{std::move(task)}; }

/// Awaitable for WhenAll: continues once every task has ended; never-started ones are started
/// in order, as for a single awaited task.
struct AllTasksAwait {
    std::vector<TimedTask> tasks;

    bool await_ready() const noexcept { return false; }
    bool await_suspend(TimedTask::Handle handle);
    void await_resume() const noexcept {}
};

/// `co_await WhenAll(tasks);` waits until every one of them has ended (empty handles count as ended).
/// GCC 12 rejects a braced list inside a co_await expression: build the vector on its own line.
AllTasksAwait WhenAll(std::vector<TimedTask> tasks);

/// `co_await WhenAll(a, b, c);`
template <class... More>
AllTasksAwait WhenAll(TimedTask first, More... more) {
    static_assert((std::is_same_v<More, TimedTask> && ...), "WhenAll takes TimedTask handles");
    std::vector<TimedTask> tasks;
    tasks.reserve(1 + sizeof...(More));
    tasks.push_back(std::move(first));
    (tasks.push_back(std::move(more)), ...);
    return WhenAll(std::move(tasks));
}

}  // namespace Engine
