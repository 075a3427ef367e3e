// One fixed physics step of a room-sized scene: two dozen loose bodies, a hinged character of
// six plane-locked bodies pulled about by its arms, a hundred static boxes, a dozen triggers
// and two arm tips, and the shot fans of a drag (2 × 21 rays) every 0.33 s. The step is timed
// alone (median and p99 over a minute of play); the allocations our code makes per step are
// counted and must stay 0.

#include <benchmark/benchmark.h>

#include "support/HeapCounter.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/device/FrameClock.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"

namespace {

using namespace Engine;

constexpr float kStep = static_cast<float>(FrameClock::kFixedStep);
constexpr int kStepsPerDrag = 17;  // 0.34 s between drag events
constexpr int kRaysPerArm = 21;
constexpr int kMeasuredSteps = 3000;  // a minute of play

class Room {
public:
    Room() : scene_(runtime_.GetScene()), world_(runtime_.Physics()) {
        BuildStatics();
        BuildTriggers();
        BuildLooseBodies();
        BuildCharacter();
        mask_ = Layers::MaskOf({"Solid", "Movable", "Default"});
    }

    /// One fixed step as the frame runs it, with the game's pushes and, when due, a drag's rays.
    void Step(int step) {
        Drive(step);
        if (step % kStepsPerDrag == 0) CastShotFans(step);
        world_.Step(kStep);
        world_.DispatchTriggers();
    }

    /// The two fans of one drag event: 42 rays.
    void CastShotFans(int step) {
        const Vec3 aim = Vec3{std::cos(static_cast<float>(step)), std::sin(static_cast<float>(step)), 0}.Normalized();
        const Vec3 side = Vec3::Cross(aim, Vec3::Forward());
        for (SceneNode* pivot : pivots_) {
            for (int k = -10; k <= 10; ++k) {
                const Vec3 toward = k > 0 ? side : -side;
                const Vec3 ray = Vec3::Slerp(aim, toward, static_cast<float>(std::abs(k)) / 10.0f);
                benchmark::DoNotOptimize(world_.Raycast(pivot->Position(), ray, hit_, 100, mask_));
            }
        }
    }

private:
    SceneNode& Box(const char* name, Vec3 position, Vec3 size, const char* layer, SceneNode* parent = nullptr) {
        SceneNode& node = scene_.CreateNode(name, parent);
        node.SetPosition(position);
        node.SetLayer(Layers::NameToLayer(layer));
        node.AddComponent<BoxCollider>().SetSize(size);
        return node;
    }

    void BuildStatics() {
        // A floor of 40 tiles, two walls of 10 blocks, 40 platforms and ledges.
        for (int i = 0; i < 40; ++i) Box("Floor", {-200.0f + 10.0f * static_cast<float>(i), -2, 0}, {10, 4, 30}, "Solid");
        for (int i = 0; i < 10; ++i) {
            Box("WallL", {-205, 5.0f + 10.0f * static_cast<float>(i), 0}, {4, 10, 30}, "Solid");
            Box("WallR", {205, 5.0f + 10.0f * static_cast<float>(i), 0}, {4, 10, 30}, "Solid");
        }
        for (int i = 0; i < 40; ++i) {
            const float x = -180.0f + 9.0f * static_cast<float>(i);
            const float y = 15.0f + 20.0f * static_cast<float>(i % 4);
            SceneNode& ledge = Box("Ledge", {x, y, 0}, {6, 1.5f, 10}, "Solid");
            ledge.SetRotation(Quat::Euler(0, 0, static_cast<float>((i % 5) - 2) * 6.0f));
        }
    }

    void BuildTriggers() {
        for (int i = 0; i < 12; ++i) {
            SceneNode& zone = Box("Zone", {-165.0f + 30.0f * static_cast<float>(i), 6, 0}, {8, 12, 10}, "Trigger");
            zone.GetComponent<BoxCollider>()->SetTrigger(true);
        }
    }

    void BuildLooseBodies() {
        for (int i = 0; i < 24; ++i) {
            const Vec3 at = {-150.0f + 13.0f * static_cast<float>(i), 30.0f + 3.0f * static_cast<float>(i % 3), 0};
            SceneNode& node = scene_.CreateNode("Prop");
            node.SetPosition(at);
            node.SetLayer(Layers::NameToLayer("Movable"));
            if (i % 2 == 0) {
                node.AddComponent<BoxCollider>().SetSize({2, 2, 2});
            } else {
                node.AddComponent<SphereCollider>().SetRadius(1.2f);
            }
            RigidBody& body = node.AddComponent<RigidBody>();
            body.SetMass(2);
            if (i % 3 != 0) body.LockToPlane();
            props_.push_back(&body);
        }
    }

    void BuildCharacter() {
        // A torso with a head, two arms and two legs on hinges, held to the plane.
        torso_ = &Body("Torso", {0, 20, 0}, {3, 4, 2}, nullptr);
        RigidBody& head = Body("Head", {0, 23.5f, 0}, {2, 2, 2}, torso_);
        RigidBody& armL = Body("ArmL", {-2.5f, 21, 0}, {2, 0.8f, 0.8f}, torso_);
        RigidBody& armR = Body("ArmR", {2.5f, 21, 0}, {2, 0.8f, 0.8f}, torso_);
        Body("LegL", {-0.8f, 16.5f, 0}, {0.8f, 3, 0.8f}, torso_);
        Body("LegR", {0.8f, 16.5f, 0}, {0.8f, 3, 0.8f}, torso_);
        (void)head;
        pivots_[0] = &armL.Node();
        pivots_[1] = &armR.Node();
        // The arm tips: kinematic trigger spheres, as the grab points are.
        for (int side = 0; side < 2; ++side) {
            SceneNode& tip = scene_.CreateNode("Tip");
            tip.SetPosition(pivots_[side]->Position() + Vec3{side == 0 ? -20.0f : 20.0f, 10, 0});
            tip.SetLayer(Layers::NameToLayer("ArmTip"));
            SphereCollider& sphere = tip.AddComponent<SphereCollider>();
            sphere.SetRadius(1);
            sphere.SetTrigger(true);
            tip.AddComponent<RigidBody>().SetKinematic(true);
            tips_[side] = &tip;
        }
    }

    RigidBody& Body(const char* name, Vec3 position, Vec3 size, RigidBody* joinTo) {
        SceneNode& node = Box(name, position, size, "Player");
        RigidBody& body = node.AddComponent<RigidBody>();
        body.LockToPlane();
        if (joinTo) {
            HingeJoint& hinge = node.AddComponent<HingeJoint>();
            hinge.SetConnectedBody(joinTo);
            hinge.SetAxis({0, 0, 1});
            hinge.SetAnchor((joinTo->Node().Position() - position) * 0.5f);
            JointLimits limits;
            limits.min = -40;
            limits.max = 40;
            hinge.SetLimits(limits);
            hinge.SetUseLimits(true);
        }
        return body;
    }

    // The arms pull the torso toward tips that wander about the room; now and then a mine
    // goes off under the props so that they never settle.
    void Drive(int step) {
        const float t = static_cast<float>(step) * kStep;
        for (int side = 0; side < 2; ++side) {
            const float phase = t * 0.7f + static_cast<float>(side) * 2.0f;
            tips_[side]->SetPosition({std::sin(phase) * 120.0f, 40.0f + std::cos(phase * 1.3f) * 25.0f, 0});
            const Vec3 pull = (tips_[side]->Position() - pivots_[side]->Position()) * 3.0f;
            torso_->ApplyForceAtPosition(pull, pivots_[side]->Position());
        }
        if (step % 100 == 0) {
            const Vec3 centre = props_[static_cast<size_t>(step / 100) % props_.size()]->Node().Position() - Vec3{0, 3, 0};
            for (RigidBody* prop : props_) prop->ApplyExplosion(60, centre, 100, 3, ForceMode::Impulse);
        }
    }

    Runtime runtime_;
    Scene& scene_;
    PhysicsWorld& world_;
    std::vector<RigidBody*> props_;
    RigidBody* torso_ = nullptr;
    SceneNode* pivots_[2] = {nullptr, nullptr};
    SceneNode* tips_[2] = {nullptr, nullptr};
    LayerMask mask_;
    RayHit hit_;
};

double Percentile(std::vector<double>& values, double fraction) {
    std::sort(values.begin(), values.end());
    const size_t index = static_cast<size_t>(fraction * static_cast<double>(values.size() - 1));
    return values[index];
}

void BM_PhysicsFixedStep(benchmark::State& state) {
    std::vector<double> micros;
    micros.reserve(kMeasuredSteps);
    long allocationsPerRun = 0;
    for (auto _ : state) {
        Room room;
        for (int step = 0; step < 50; ++step) room.Step(step);  // settle, and let every buffer grow once
        micros.clear();
        const long before = BenchSupport::HeapAllocations();
        for (int step = 50; step < 50 + kMeasuredSteps; ++step) {
            const auto start = std::chrono::steady_clock::now();
            room.Step(step);
            const auto end = std::chrono::steady_clock::now();
            micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        }
        allocationsPerRun = BenchSupport::HeapAllocations() - before;
        double total = 0;
        for (double m : micros) total += m;
        state.SetIterationTime(total * 1e-6 / kMeasuredSteps);
    }
    const double median = Percentile(micros, 0.5);
    const double p99 = Percentile(micros, 0.99);
    state.counters["median_us"] = median;
    state.counters["p99_us"] = p99;
    state.counters["max_us"] = micros.back();
    state.counters["allocs/step"] = static_cast<double>(allocationsPerRun) / kMeasuredSteps;
}
BENCHMARK(BM_PhysicsFixedStep)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(1)->Repetitions(3);

// The rays of one drag event alone, in the same room after a few seconds of play.
void BM_ShotFans(benchmark::State& state) {
    Room room;
    for (int step = 0; step < 150; ++step) room.Step(step);
    int drag = 0;
    for (auto _ : state) room.CastShotFans(drag++);
    state.counters["rays"] = benchmark::Counter(2.0 * kRaysPerArm, benchmark::Counter::kDefaults);
}
BENCHMARK(BM_ShotFans)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
