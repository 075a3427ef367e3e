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
// clang warns at every coroutine that the experimental traits are going away; on this toolchain
// they are all there is. No push/pop on purpose: the warning fires where coroutines are written,
// later in the including file.
#if defined(__clang__) && __has_warning("-Wdeprecated-experimental-coroutine")
#pragma clang diagnostic ignored "-Wdeprecated-experimental-coroutine"
#endif
namespace Engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace Engine::coro
#else
#error "this compiler offers no coroutine support"
#endif
