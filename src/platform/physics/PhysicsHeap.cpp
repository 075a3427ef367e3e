#include "platform/physics/PhysicsHeap.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>

#include <LinearMath/btAlignedAllocator.h>

namespace Engine {

namespace {

std::atomic<long> allocations{0};
std::atomic<PhysicsHeap::Watcher> watcher{nullptr};

// The same layout as the library's default aligned allocator (the block malloc returned, stored
// just before the aligned one), so a block taken before Install frees the same way as one after.
void* Allocate(size_t size, int alignment) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (PhysicsHeap::Watcher watch = watcher.load(std::memory_order_relaxed)) watch(size);
    const size_t align = static_cast<size_t>(alignment);
    void* real = std::malloc(size + sizeof(void*) + align - 1);
    if (!real) return nullptr;
    const uintptr_t first = reinterpret_cast<uintptr_t>(real) + sizeof(void*);
    auto* aligned = reinterpret_cast<void**>((first + align - 1) & ~(uintptr_t{align} - 1));
    aligned[-1] = real;
    return aligned;
}

void Free(void* block) {
    if (block) std::free(static_cast<void**>(block)[-1]);
}

}  // namespace

void PhysicsHeap::Install() {
    static const bool installed = (btAlignedAllocSetCustomAligned(Allocate, Free), true);
    (void)installed;
}

long PhysicsHeap::Allocations() { return allocations.load(std::memory_order_relaxed); }

void PhysicsHeap::Watch(Watcher watch) { watcher.store(watch, std::memory_order_relaxed); }

}  // namespace Engine
