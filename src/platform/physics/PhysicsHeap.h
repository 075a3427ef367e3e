#pragma once

#include <cstddef>

namespace Engine {

/// What the physics library takes from the heap. It allocates through an aligned allocator of its
/// own, around operator new, so a count of operator new alone misses it: every world routes the
/// library's allocations through here before it builds anything, and they are counted.
class PhysicsHeap {
public:
    /// Called with the size of each block as it is taken, to find where the blocks come from.
    using Watcher = void (*)(std::size_t size);

    /// Routes the library's allocations through the counter. Safe to call again, and from any
    /// thread; blocks taken before it are freed as the library's own allocator would free them.
    static void Install();
    /// Blocks the physics library has taken so far in this process.
    static long Allocations();
    /// Calls `watcher` for every block from now on; null stops watching.
    static void Watch(Watcher watcher);
};

}  // namespace Engine
