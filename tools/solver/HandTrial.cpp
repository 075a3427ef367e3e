/*
 * Plays a recorded script once as it is, then with noise on every drag, then with noise on one
 * drag at a time, and tallies how the room ended. Measure clears the tally and goes through Play,
 * which builds a script with Shaken and passes it to the runner. The first run that fails ends the
 * measuring and leaves the counts so far.
 */
#include "HandTrial.h"

namespace Solver {

namespace {
using OrvekGames::GamePlay::RoomOutcome;
}

Engine::InputScript HandTrial::Shaken(int index, int onlyDrag) const {
    // The drag index is not mixed in, so trial 3 starts from the same random state whether it
    // shakes one drag or all.
    Engine::Random random(seed * 0x9E3779B9u ^ (static_cast<uint32_t>(index) * 0x85EBCA6Bu + 1u));
    return Shake(solution, noise, random, onlyDrag);
}

bool HandTrial::Play(int index, int onlyDrag, TrialScore& score, std::string& error) const {
    const Engine::InputScript shaken = Shaken(index, onlyDrag);
    return runner.Run(shaken, shaken.LastFrame() + RoomRunner::kSettleFrames, score, error);
}

bool HandTrial::Measure(int trials, int dragTrials, HandFigures& out, std::string& error) const {
    out = {};
    TrialScore recorded;
    if (!runner.Run(solution, solution.LastFrame() + RoomRunner::kSettleFrames, recorded, error)) return false;
    out.solutionWon = recorded.Won() ? 1 : 0;
    out.solutionStars = recorded.result.stars;
    out.maxStars = recorded.result.maxStars;
    out.solutionExtraShots = recorded.extraShots;
    out.drags = static_cast<int>(FindDrags(solution).size());

    for (int t = 0; t < trials; ++t) {
        TrialScore score;
        if (!Play(t, -1, score, error)) return false;
        ++out.trials;
        out.extraShots += score.extraShots;
        if (score.Won()) {
            ++out.wins;
            if (score.result.stars >= score.result.maxStars) ++out.allStars;
        } else if (score.result.outcome == RoomOutcome::Lost) {
            ++out.lost;
        } else {
            ++out.running;
        }
    }
    if (dragTrials <= 0) return true;
    for (int d = 0; d < out.drags; ++d) {
        int wins = 0;
        for (int t = 0; t < dragTrials; ++t) {
            TrialScore score;
            if (!Play(t, d, score, error)) return false;
            wins += score.Won() ? 1 : 0;
        }
        const float rate = static_cast<float>(wins) / static_cast<float>(dragTrials);
        // Drag 1 is taken whatever its rate, and a tie keeps the earlier drag: rates 0.5, 0.25,
        // 0.25 name drag 2.
        if (out.fragileDrag == 0 || rate < out.fragileWinRate) {
            out.fragileDrag = d + 1;
            out.fragileWinRate = rate;
        }
    }
    return true;
}

}  // namespace Solver
