#pragma once

// Counts every heap allocation the benchmark program makes, so a benchmark can show that its
// steady-state frames allocate nothing. Include this header in exactly one source file of a
// program (each bench/*.cpp is a program of its own): it replaces the global operator new.

#include <atomic>
#include <cstdlib>
#include <new>

namespace BenchSupport {

inline std::atomic<long>& HeapAllocationCounter() {
    static std::atomic<long> count{0};
    return count;
}

/// Allocations made so far by the whole program.
inline long HeapAllocations() { return HeapAllocationCounter().load(std::memory_order_relaxed); }

}  // namespace BenchSupport

void* operator new(std::size_t size) {
    BenchSupport::HeapAllocationCounter().fetch_add(1, std::memory_order_relaxed);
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
