#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "HandTrial.h"
#include "RoomRunner.h"
#include "ShotPlan.h"
#include "platform/device/Random.h"

namespace Solver {

struct ScoredPlan {
    ShotPlan plan;
    TrialScore trial;
};

/// Random restarts plus a small beam of the best plans so far, each step mutating one of them
/// (an aim turned, a drag moved, one added or dropped). Beside the beam it keeps the best plan for
/// each number of stars collected, won or not, so a plan that found a hard star can still be taught
/// to win. Keeps the best winning plan: most stars, then the quickest.
class PlanSearch {
public:
    struct Settings {
        int maxShots = 6;
        int beamWidth = 8;
        float freshShare = 0.3f;      // share of steps that try a brand-new plan
        float towardGoal = 90.0f;     // aim angle the random plans lean toward (degrees)
        float aimSpread = 120.0f;     // and how far either side of it they aim
        bool robust = true;           // a win counts only when a hand repeats it (see handTrials)
        int handTrials = 16;          // shaken replays a contending win is played in
        float handFloor = 0.6f;       // share of them it must win to count as robust
        float threeStarGoal = 0.15f;  // share of them that should keep every star: three stars stay in reach
    };

    PlanSearch(const RoomRunner& runner, uint32_t seed, Settings settings)
        : runner(runner), random(seed), settings(settings) {}

    /// Plays `plan` and keeps it in the beam, so the search starts from it. False only when the room
    /// cannot be played.
    bool StartFrom(const ShotPlan& plan, std::string& error);
    /// Runs `trials` plans; `onImproved` hears of each new best winning plan. False with the reason
    /// when the room cannot be played at all.
    bool Run(int trials, const std::function<void(int trial, const ScoredPlan&)>& onImproved, std::string& error);

    /// A fresh plan as a player with no idea might try: one to `maxShots` drags at random moments,
    /// aimed around the goal's direction. The search's restarts and the difficulty measure use it.
    static ShotPlan RandomPlan(Engine::Random& random, const Settings& settings);

    const ScoredPlan* BestWin() const { return hasWin ? &bestWin : nullptr; }
    const std::vector<ScoredPlan>& Beam() const { return beam; }
    int Wins() const { return wins; }
    /// Plans that ended lost: the character died (an enemy, fire, spikes, goo).
    int Losses() const { return losses; }
    int TrialsRun() const { return trialsRun; }

private:
    ShotPlan Mutate(const ShotPlan& plan);
    static float RandomAim(Engine::Random& random, const Settings& settings);
    void Keep(const ScoredPlan& candidate);
    /// Plays a candidate, judges a win in a hand's noise, keeps it in the beam and, when it is the best
    /// win so far, tells `onImproved`. False only when the room cannot be played.
    bool Consider(ScoredPlan& candidate, int t, const std::function<void(int, const ScoredPlan&)>& onImproved,
                  std::string& error);
    /// Plays a winning plan in a hand's noise (each drag turned and moved on its own, as a thumb
    /// would). False only when the room cannot be played.
    bool JudgeByHand(const ShotPlan& plan, HandFigures& figures, std::string& error);

    const RoomRunner& runner;
    Engine::Random random;
    Settings settings;
    std::vector<ScoredPlan> beam;     // best first
    std::vector<ScoredPlan> byStars;  // [k]: the best plan that collected k stars (score 0: none yet)
    std::vector<bool> haveStars;
    ScoredPlan bestWin;
    bool hasWin = false;
    int wins = 0;
    int losses = 0;
    int trialsRun = 0;
};

}  // namespace Solver
