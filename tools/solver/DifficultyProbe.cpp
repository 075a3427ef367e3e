/*
 * Plays random plans one after another and tallies how they end; the generator is made anew from
 * the seed on each call, so a repeated Measure draws the same plans.
 */
#include "DifficultyProbe.h"

#include <algorithm>
#include <vector>

namespace Solver {

bool DifficultyProbe::Measure(int plans, DifficultyFigures& out, std::string& error) const {
    Engine::Random random(seed);
    std::vector<float> winTimes;
    winTimes.reserve(static_cast<size_t>(std::max(plans, 0)));
    out = {};
    for (int i = 0; i < plans; ++i) {
        TrialScore trial;
        // A failed run stops the tally, leaving in out the plans counted so far.
        if (!runner.Run(PlanSearch::RandomPlan(random, settings), trial, error)) return false;
        ++out.plans;
        if (trial.result.outcome == OrvekGames::GamePlay::RoomOutcome::Lost) ++out.lost;
        if (!trial.Won()) continue;
        ++out.wins;
        if (trial.result.stars >= trial.result.maxStars) ++out.allStars;
        winTimes.push_back(trial.result.timer);
    }
    if (!winTimes.empty()) {
        std::sort(winTimes.begin(), winTimes.end());
        const size_t middle = winTimes.size() / 2;
        // An even count averages the two middle times: 4, 6, 9 and 11 seconds give 7.5.
        out.medianWinTime = winTimes.size() % 2 ? winTimes[middle] : (winTimes[middle - 1] + winTimes[middle]) / 2.0f;
    }
    return true;
}

}  // namespace Solver
