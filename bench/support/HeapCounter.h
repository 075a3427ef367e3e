#pragma once

// Counts every heap allocation the benchmark program makes, so a benchmark can show that its
// steady-state frames allocate nothing. Include this header in exactly one source file of a
// program (each bench/*.cpp is a program of its own): it replaces the global operator new.
//
// Between StartCountingAllocations and StopCountingAllocations, JELLY_ALLOC_TRACE=1 in the
// environment prints the call stack of each allocation (build with debug info to read it).

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace BenchSupport {

inline std::atomic<long>& HeapAllocationCounter() {
    static std::atomic<long> count{0};
    return count;
}

struct AllocationWindow {
    long startCount = 0;
    bool open = false;
    bool trace = false;
    bool inTrace = false;
};

inline AllocationWindow& Window() {
    static AllocationWindow window;
    return window;
}

/// Allocations made so far by the whole program.
inline long HeapAllocations() { return HeapAllocationCounter().load(std::memory_order_relaxed); }

/// Opens a window of counted allocations (traced when JELLY_ALLOC_TRACE is set).
inline void StartCountingAllocations() {
    AllocationWindow& w = Window();
    w.trace = std::getenv("JELLY_ALLOC_TRACE") != nullptr;
    w.startCount = HeapAllocations();
    w.open = true;
}

/// Closes the window; returns the allocations made inside it.
inline long StopCountingAllocations() {
    AllocationWindow& w = Window();
    w.open = false;
    return HeapAllocations() - w.startCount;
}

inline void TraceAllocation(std::size_t size) {
    AllocationWindow& w = Window();
    if (!w.open || !w.trace || w.inTrace) return;
    w.inTrace = true;
    void* frames[24];
    const int depth = backtrace(frames, 24);
    char line[64];
    const int n = std::snprintf(line, sizeof line, "--- allocation of %zu bytes\n", size);
    if (n > 0) (void)!write(2, line, static_cast<size_t>(n));
    backtrace_symbols_fd(frames, depth, 2);
    w.inTrace = false;
}

}  // namespace BenchSupport

void* operator new(std::size_t size) {
    BenchSupport::HeapAllocationCounter().fetch_add(1, std::memory_order_relaxed);
    BenchSupport::TraceAllocation(size);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

// GCC sees these inlined into the standard library and takes malloc/free for a mismatch with new.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
