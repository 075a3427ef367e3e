#pragma once

#include <cstdint>
#include <string>

#include "PlanSearch.h"
#include "RoomRunner.h"

namespace Solver {

/// How a room fares against plans made at random: the designer's measure of its difficulty.
/// Plain numbers only, so a measuring child process can hand them over a pipe as they are.
struct DifficultyFigures {
    int plans = 0;
    int wins = 0;
    int allStars = 0;         // won with every star of the room
    int lost = 0;             // the character died (an enemy, fire, spikes, goo)
    float medianWinTime = 0;  // seconds on the room's clock, over the wins

    double WinRate() const { return plans > 0 ? static_cast<double>(wins) / plans : 0.0; }
    double AllStarsRate() const { return plans > 0 ? static_cast<double>(allStars) / plans : 0.0; }
    double LostRate() const { return plans > 0 ? static_cast<double>(lost) / plans : 0.0; }
};

/// Plays fresh random plans in one room (the same plans the search restarts from), never
/// improving on them, so the rates say how often a player with no idea gets through.
class DifficultyProbe {
public:
    DifficultyProbe(const RoomRunner& runner, uint32_t seed, PlanSearch::Settings settings)
        : runner(runner), seed(seed), settings(settings) {}

    /// False with the reason when the room cannot be played at all.
    bool Measure(int plans, DifficultyFigures& out, std::string& error) const;

private:
    const RoomRunner& runner;
    uint32_t seed;
    PlanSearch::Settings settings;
};

}  // namespace Solver
