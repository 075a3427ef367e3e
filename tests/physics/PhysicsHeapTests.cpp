// The physics library's own allocations are counted: a benchmark that reads no blocks must mean
// none were taken, not that the count never saw them.

#include "PhysicsFixture.h"
#include "platform/physics/PhysicsHeap.h"

using namespace PhysicsTesting;

namespace {

size_t watchedBytes = 0;

void NoteBlock(size_t size) { watchedBytes += size; }

class PhysicsHeapTest : public PhysicsFixture {
protected:
    void TearDown() override { PhysicsHeap::Watch(nullptr); }
};

TEST_F(PhysicsHeapTest, CountsTheBlocksABodyJoiningTheWorldTakes) {
    StaticBox("Ground", {0, 0, 0}, {20, 1, 20});
    Frames(1);
    const long before = PhysicsHeap::Allocations();
    watchedBytes = 0;
    PhysicsHeap::Watch(NoteBlock);
    DynamicBox("Crate", {0, 5, 0}, {1, 1, 1});
    Frames(1);
    EXPECT_GT(PhysicsHeap::Allocations(), before) << "a new body's shape, compound and broadphase entry";
    EXPECT_GT(watchedBytes, 0u) << "the watcher sees every block";
}

}  // namespace
