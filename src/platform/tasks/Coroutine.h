#pragma once

// libc++ 13 (the clang 14 toolchain of older phone SDKs) ships coroutine support only as
// <experimental/coroutine>; everything else has <coroutine>. Engine code says coro:: and never cares.
#if __has_include(<coroutine>)
#include <coroutine>
namespace Engine::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace Engine::coro
#elif __has_include(<experimental/coroutine>)
#include <experimental/coroutine>
namespace Engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace Engine::coro
#else
#error "this compiler offers no coroutine support"
#endif
