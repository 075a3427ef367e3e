#include "PlanSearch.h"

#include <algorithm>

namespace Solver {

float PlanSearch::RandomAim(Engine::Random& random, const Settings& settings) {
    return settings.towardGoal + random.Range(-settings.aimSpread, settings.aimSpread);
}

ShotPlan PlanSearch::RandomPlan(Engine::Random& random, const Settings& settings) {
    ShotPlan plan;
    const int count = random.Range(1, settings.maxShots + 1);
    int64_t frame = ShotPlan::FirstShotFrame() + random.Range(0, 30);
    for (int i = 0; i < count; ++i) {
        plan.shots.push_back({frame, RandomAim(random, settings)});
        frame += random.Range(15, 110);
    }
    plan.Normalise();
    return plan;
}

ShotPlan PlanSearch::Mutate(const ShotPlan& source) {
    ShotPlan plan = source;
    const int edits = random.Range(1, 3);
    for (int e = 0; e < edits; ++e) {
        const int kind = plan.shots.empty() ? 2 : random.Range(0, 10);
        const size_t pick = plan.shots.empty() ? 0 : static_cast<size_t>(random.Range(0, static_cast<int>(plan.shots.size())));
        if (kind < 4) {  // turn one aim a little or a lot
            const float span = random.Value() < 0.7f ? 12.0f : 60.0f;
            plan.shots[pick].angle += random.Range(-span, span);
        } else if (kind < 7) {  // move one drag earlier or later, and the ones after it with it
            const int64_t shift = random.Range(-25, 26);
            for (size_t i = pick; i < plan.shots.size(); ++i) plan.shots[i].frame += shift;
        } else if (kind < 9 && static_cast<int>(plan.shots.size()) < settings.maxShots) {  // one more drag
            const int64_t after = plan.shots.empty() ? ShotPlan::FirstShotFrame() : plan.shots[pick].frame;
            plan.shots.push_back({after + random.Range(10, 90), RandomAim(random, settings)});
        } else if (plan.shots.size() > 1) {  // one drag fewer
            // Kinds 7 and 8 land here too when the plan is full, so a plan at maxShots loses a
            // drag; the last remaining drag is never dropped.
            plan.shots.erase(plan.shots.begin() + static_cast<std::ptrdiff_t>(pick));
        }
        // Sorting after each edit lets the next one rely on frame order: a shift from pick onward
        // then moves just the later drags.
        plan.Normalise();
    }
    return plan;
}

bool PlanSearch::JudgeByHand(const ShotPlan& plan, HandFigures& figures, std::string& error) {
    const Engine::InputScript script = plan.ToScript();
    HandNoise noise;
    HandNoise::Level("hand", noise);
    if (!HandTrial(runner, script, noise, random.NextUInt()).Measure(settings.handTrials, 0, figures, error)) return false;
    trialsRun += figures.trials + 1;
    return true;
}

void PlanSearch::Keep(const ScoredPlan& candidate) {
    const size_t stars = static_cast<size_t>(std::max(candidate.trial.result.stars, 0));
    if (byStars.size() <= stars) {
        byStars.resize(stars + 1);
        haveStars.resize(stars + 1, false);
    }
    // haveStars marks a filled slot because a score cannot: plans that do not win may score below
    // zero.
    if (!haveStars[stars] || candidate.trial.score > byStars[stars].trial.score) {
        byStars[stars] = candidate;
        haveStars[stars] = true;
    }
    beam.push_back(candidate);
    std::stable_sort(beam.begin(), beam.end(),
                     [](const ScoredPlan& a, const ScoredPlan& b) { return a.trial.score > b.trial.score; });
    if (static_cast<int>(beam.size()) > settings.beamWidth) beam.resize(static_cast<size_t>(settings.beamWidth));
}

bool PlanSearch::Consider(ScoredPlan& candidate, int t, const std::function<void(int, const ScoredPlan&)>& onImproved,
                          std::string& error) {
    if (!runner.Run(candidate.plan, candidate.trial, error)) return false;
    ++trialsRun;
    if (candidate.trial.result.outcome == OrvekGames::GamePlay::RoomOutcome::Lost) ++losses;
    if (candidate.trial.Won()) {
        ++wins;
        // The extra shot of the re-arm timer is never part of a line: no player sees it coming.
        if (candidate.trial.extraShots > 0) candidate.trial.score -= 5000.0;
        // Every win with as many stars as the best is judged: a slower line a hand repeats beats it.
        if (settings.robust && candidate.trial.extraShots == 0 &&
            (!hasWin || candidate.trial.result.stars >= bestWin.trial.result.stars)) {
            HandFigures byHand;
            // Judged as it would ship: without the drags after the room's end, which a replay that
            // ends later would otherwise still play.
            if (!JudgeByHand(candidate.plan.EndingAt(candidate.trial.result.endFrame), byHand, error)) return false;
            candidate.trial.handWinRate = static_cast<float>(byHand.WinRate());
            candidate.trial.robust = byHand.WinRate() >= settings.handFloor;
            // A line a hand repeats beats a faster one it does not, and one whose three stars a hand
            // still finds beats one that only a machine completes; below the floor it ranks under every
            // robust win.
            const double starShare = std::min(byHand.AllStarsRate(), static_cast<double>(settings.threeStarGoal));
            candidate.trial.score += 3000.0 * byHand.WinRate() + 2000.0 * starShare / settings.threeStarGoal -
                                     (candidate.trial.robust ? 0.0 : 5000.0);
        }
        if (!hasWin || candidate.trial.score > bestWin.trial.score) {
            bestWin = candidate;
            hasWin = true;
            if (onImproved) onImproved(t, bestWin);
        }
    }
    Keep(candidate);
    return true;
}

bool PlanSearch::StartFrom(const ShotPlan& plan, std::string& error) {
    ScoredPlan start;
    start.plan = plan;
    return Consider(start, -1, {}, error);
}

bool PlanSearch::Run(int trials, const std::function<void(int, const ScoredPlan&)>& onImproved, std::string& error) {
    for (int t = 0; t < trials; ++t) {
        ScoredPlan candidate;
        const bool fresh = beam.empty() || random.Value() < settings.freshShare;
        if (fresh) {
            candidate.plan = RandomPlan(random, settings);
        } else {
            // Lean on the best: most steps mutate the leader or the beam, some the plan with the
            // most stars so far, won or not.
            const float roll = random.Value();
            if (roll < 0.2f && !byStars.empty() && haveStars.back()) {
                candidate.plan = Mutate(byStars.back().plan);
            } else {
                const size_t pick = roll < 0.6f ? 0 : static_cast<size_t>(random.Range(0, static_cast<int>(beam.size())));
                candidate.plan = Mutate(beam[pick].plan);
            }
        }
        if (!Consider(candidate, t, onImproved, error)) return false;
    }
    return true;
}

}  // namespace Solver
