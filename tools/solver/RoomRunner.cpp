#include "RoomRunner.h"

#include "HandNoise.h"

#include <algorithm>
#include <vector>

#include "gameplay/ButtonManager.h"
#include "gameplay/FriendManager.h"
#include "gameplay/LevelManager.h"
#include "gameplay/LeverManager.h"
#include "gameplay/WallManager.h"
#include "platform/core/Runtime.h"
#include "platform/reflect/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "player/PlayerInputManager.h"
#include "player/PlayerManager.h"

namespace Solver {

namespace {

constexpr double kWorkedWorth = 60.0;

double Score(const TrialScore& trial) {
    const auto& r = trial.result;
    // A kill is worth a little less than a star: it pays coins, and a room may ask for one.
    if (trial.Won()) return 10000.0 + 1000.0 * r.stars + 400.0 * r.killedEnemies - 10.0 * r.timer;
    const double lostPenalty = r.outcome == OrvekGames::GamePlay::RoomOutcome::Lost ? 40.0 : 0.0;
    // A room may have to be opened before its friend can be reached: every mechanism worked is
    // worth more than coming near the friend through a closed gate.
    return kWorkedWorth * trial.worked - static_cast<double>(trial.closest) + 15.0 * r.stars + 6.0 * r.killedEnemies +
           5.0 * r.health - lostPenalty;
}

/// The room's mechanisms, found once when the room is built: looking them up by type every frame
/// cost a third of the solver's time.
struct Mechanisms {
    std::vector<Engine::Ref<OrvekGames::GamePlay::WallManager>> walls;
    std::vector<Engine::Ref<OrvekGames::GamePlay::ButtonManager>> buttons;
    std::vector<Engine::Ref<OrvekGames::GamePlay::LeverManager>> levers;

    explicit Mechanisms(const Engine::Scene& scene) {
        for (auto* wall : scene.FindComponentsOfType<OrvekGames::GamePlay::WallManager>(true)) walls.emplace_back(wall);
        for (auto* button : scene.FindComponentsOfType<OrvekGames::GamePlay::ButtonManager>(true)) buttons.emplace_back(button);
        for (auto* lever : scene.FindComponentsOfType<OrvekGames::GamePlay::LeverManager>(true)) levers.emplace_back(lever);
    }

    /// How far they have been worked: a mine taken, a mine set, a wall broken, a button pressed and a
    /// lever opened count one each.
    int Worked(const OrvekGames::Player::PlayerManager& player) const {
        int worked = player.HeldMines();
        for (const auto& ref : walls) {
            if (const auto* wall = ref.Get()) worked += (wall->IsSetuped() ? 2 : 0) + (wall->IsBroken() ? 1 : 0);
        }
        for (const auto& ref : buttons) {
            if (const auto* button = ref.Get()) worked += button->IsClicked();
        }
        for (const auto& ref : levers) {
            if (const auto* lever = ref.Get()) worked += (lever->IsDriven() ? 1 : 0) + (lever->IsOpened() ? 1 : 0);
        }
        return worked;
    }
};

}  // namespace

RoomRunner::RoomRunner(std::string assets, std::string room, uint32_t runtimeSeed)
    : assetsRoot(std::move(assets)), roomPath(std::move(room)), seed(runtimeSeed), resources(std::make_shared<Engine::Resources>(assetsRoot)) {
    resources->SetSoundSamplesWanted(false);
}

bool RoomRunner::Run(const ShotPlan& plan, TrialScore& out, std::string& error) const {
    return Run(plan.ToScript(), plan.LastFrame() + kSettleFrames, out, error);
}

bool RoomRunner::Run(const Engine::InputScript& script, int64_t lastFrame, TrialScore& out, std::string& error) const {
    Engine::RuntimeOptions options;
    options.headless = true;
    options.assetsRoot = assetsRoot;
    options.seeded = true;
    options.seed = seed;
    options.sharedResources = resources;
    Engine::Runtime runtime(options);
    auto trial = OrvekGames::GamePlay::RoomTrial::Open(runtime, roomPath, error);
    if (!trial) return false;
    const OrvekGames::GamePlay::FriendManager* pal = trial->GetRoom().GetFriendManager();
    const Engine::Vec3 goal = pal ? pal->Node().Position() : Engine::Vec3{};
    out = TrialScore{};
    const Mechanisms mechanisms(runtime.GetScene());

    // Every aim the controls fire, credited to the drag whose press and release it falls between.
    const std::vector<ScriptDrag> drags = FindDrags(script);
    std::vector<int> aimsPerDrag(drags.size(), 0);
    int aims = 0;
    int aimsCredited = 0;
    Engine::ScopedConnection aimsHeard;
    if (auto* input = trial->GetPlayer().Node().GetComponentInChildren<OrvekGames::Player::PlayerInputManager>(true)) {
        aimsHeard = input->OnControl.SubscribeScoped([&aims](Engine::Vec2) { ++aims; });
    }
    out.result = trial->Play(script, lastFrame, 0, [&](const OrvekGames::GamePlay::RoomTrial& t) {
        if (aims > aimsCredited) {
            const int64_t frame = t.Result().frames - 1;
            for (size_t d = 0; d < drags.size(); ++d) {
                if (script.events[drags[d].press].frame <= frame && frame <= script.events[drags[d].release].frame) {
                    aimsPerDrag[d] += aims - aimsCredited;
                    break;
                }
            }
            aimsCredited = aims;
        }
        const Engine::SceneNode* body = t.GetBody();
        if (!body) return false;
        out.worked = std::max(out.worked, mechanisms.Worked(t.GetPlayer()));
        const Engine::Vec3 at = body->Position();
        const float distance = Engine::Vec3::Distance(at, goal);
        if (distance < out.closest) out.closest = distance;
        return at.y > kFallLine;
    });
    for (int count : aimsPerDrag) out.extraShots += std::max(count - 1, 0);
    out.score = Score(out);
    return true;
}

}  // namespace Solver
