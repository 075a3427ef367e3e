#pragma once

// Two kinds of error. A programmer error (a wiring the code itself gets wrong: a service not handed
// down, a required reference set by code and never set) stops the program where it happened, with the
// condition, file and line on the log, in every build but NDEBUG ones. A content error (a broken room,
// a missing field, a bad save) is never asserted: it is reported, naming file, node and field, and
// refused or replaced by defaults.

namespace Engine::detail {
[[noreturn]] void AssertFailed(const char* condition, const char* why, const char* file, int line);
}

#ifdef NDEBUG
#define JELLY_ASSERT(condition, why) static_cast<void>(sizeof(static_cast<bool>(condition)))
#else
#define JELLY_ASSERT(condition, why) \
    (static_cast<bool>(condition) ? static_cast<void>(0) : ::Engine::detail::AssertFailed(#condition, why, __FILE__, __LINE__))
#endif
