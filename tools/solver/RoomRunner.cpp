#include "RoomRunner.h"

#include "core/LevelManager.h"
#include "gameplay/FriendManager.h"
#include "platform/core/Runtime.h"
#include "platform/scene/SceneNode.h"

namespace Solver {

namespace {

double Score(const TrialScore& trial) {
    const auto& r = trial.result;
    if (trial.Won()) return 10000.0 + 1000.0 * r.stars - 10.0 * r.timer;
    const double lostPenalty = r.outcome == OrvekGames::GamePlay::RoomOutcome::Lost ? 40.0 : 0.0;
    return -static_cast<double>(trial.closest) + 15.0 * r.stars + 5.0 * r.health - lostPenalty;
}

}  // namespace

bool RoomRunner::Run(const ShotPlan& plan, TrialScore& out, std::string& error) const {
    Engine::RuntimeOptions options;
    options.headless = true;
    options.assetsRoot = assetsRoot;
    options.seeded = true;
    options.seed = seed;
    Engine::Runtime runtime(options);
    auto trial = OrvekGames::GamePlay::RoomTrial::Open(runtime, roomPath, error);
    if (!trial) return false;
    const OrvekGames::GamePlay::FriendManager* pal = trial->GetRoom().GetFriendManager();
    const Engine::Vec3 goal = pal ? pal->Node().Position() : Engine::Vec3{};
    out = TrialScore{};
    const int64_t lastFrame = plan.LastFrame() + kSettleFrames;
    out.result = trial->Play(plan.ToScript(), lastFrame, 0, [&](const OrvekGames::GamePlay::RoomTrial& t) {
        const Engine::SceneNode* body = t.GetBody();
        if (!body) return false;
        const Engine::Vec3 at = body->Position();
        const float distance = Engine::Vec3::Distance(at, goal);
        if (distance < out.closest) out.closest = distance;
        return at.y > kFallLine;
    });
    out.score = Score(out);
    return true;
}

}  // namespace Solver
