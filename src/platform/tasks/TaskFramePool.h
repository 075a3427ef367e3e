#pragma once

#include <cstddef>
#include <new>

namespace Engine {

/// Blocks for coroutine frames and task states, so that starting a task in play costs no heap
/// allocation: freed blocks go back to a free list of their size class and the next task of that
/// size takes one. Reserve fills the lists once, when a runtime is made; a class that runs dry
/// borrows from the heap and keeps what it borrowed. Frames larger than the largest class come
/// from the heap every time. Main thread only, like everything tasks touch.
class TaskFramePool {
public:
    static constexpr std::size_t kLargestBlock = 4096;

    /// Makes sure every size class holds its reserve of free blocks.
    static void Reserve();
    static void* Allocate(std::size_t bytes);
    static void Free(void* block, std::size_t bytes) noexcept;
    /// Free blocks held for `bytes`-sized requests (tests read it).
    static std::size_t FreeBlocksFor(std::size_t bytes);

    /// A standard allocator over the pool, for std::allocate_shared.
    template <class T>
    struct Allocator {
        using value_type = T;
        Allocator() = default;
        template <class U>
        Allocator(const Allocator<U>&) noexcept {}
        T* allocate(std::size_t n) { return static_cast<T*>(Allocate(n * sizeof(T))); }
        void deallocate(T* p, std::size_t n) noexcept { Free(p, n * sizeof(T)); }
        template <class U>
        bool operator==(const Allocator<U>&) const noexcept { return true; }
        template <class U>
        bool operator!=(const Allocator<U>&) const noexcept { return false; }
    };
};

}  // namespace Engine
