#include "platform/tasks/TaskFramePool.h"

#include <cstdint>
#include <cstdlib>

namespace Engine {

namespace {

// Size classes of 64, 128, ... 4096 bytes; every block is aligned for any type.
constexpr std::size_t kSmallestBlock = 64;
constexpr int kClasses = 7;
// A room keeps a few dozen tasks alive at once (arm flights, tweens, timers, waits); the big
// classes hold the rare long coroutine bodies.
constexpr int kReserveCount[kClasses] = {64, 64, 48, 32, 16, 8, 4};

struct FreeBlock {
    FreeBlock* next;
};

struct SizeClass {
    FreeBlock* free = nullptr;
    std::size_t count = 0;
};

SizeClass& ClassAt(int index) {
    static SizeClass classes[kClasses];
    return classes[index];
}

int ClassOf(std::size_t bytes) {
    std::size_t block = kSmallestBlock;
    for (int i = 0; i < kClasses; ++i, block *= 2) {
        if (bytes <= block) return i;
    }
    return -1;
}

std::size_t BlockSize(int index) { return kSmallestBlock << index; }

void* FromHeap(std::size_t bytes) {
    if (void* p = std::malloc(bytes)) return p;
    throw std::bad_alloc();
}

void Push(SizeClass& sizeClass, void* block) {
    auto* node = static_cast<FreeBlock*>(block);
    node->next = sizeClass.free;
    sizeClass.free = node;
    ++sizeClass.count;
}

}  // namespace

void TaskFramePool::Reserve() {
    for (int i = 0; i < kClasses; ++i) {
        SizeClass& sizeClass = ClassAt(i);
        const auto wanted = static_cast<std::size_t>(kReserveCount[i]);
        if (sizeClass.count >= wanted) continue;
        // One slab per top-up: the blocks stay with the pool for the life of the process.
        const std::size_t missing = wanted - sizeClass.count;
        auto* slab = static_cast<unsigned char*>(FromHeap(missing * BlockSize(i)));
        for (std::size_t b = 0; b < missing; ++b) Push(sizeClass, slab + b * BlockSize(i));
    }
}

void* TaskFramePool::Allocate(std::size_t bytes) {
    const int index = ClassOf(bytes);
    if (index < 0) return FromHeap(bytes);
    SizeClass& sizeClass = ClassAt(index);
    if (!sizeClass.free) return FromHeap(BlockSize(index));
    FreeBlock* block = sizeClass.free;
    sizeClass.free = block->next;
    --sizeClass.count;
    return block;
}

void TaskFramePool::Free(void* block, std::size_t bytes) noexcept {
    if (!block) return;
    const int index = ClassOf(bytes);
    if (index < 0) {
        std::free(block);
        return;
    }
    Push(ClassAt(index), block);
}

std::size_t TaskFramePool::FreeBlocksFor(std::size_t bytes) {
    const int index = ClassOf(bytes);
    return index < 0 ? 0 : ClassAt(index).count;
}

}  // namespace Engine
