#pragma once

#include <cstdint>
#include <string>

#include "HandNoise.h"
#include "RoomRunner.h"
#include "platform/input/InputScript.h"

namespace Solver {

/// How a room's solution fares in a person's hands. Plain numbers only, so a measuring child process
/// can hand them over a pipe as they are.
struct HandFigures {
    int trials = 0;
    int wins = 0;
    int allStars = 0;    // won with every star of the room
    int lost = 0;        // the character died
    int running = 0;     // neither won nor lost when the time was up (or the body fell out of the room)
    int extraShots = 0;  // over every trial: aims fired beyond one a drag
    // The solution played as recorded.
    int solutionWon = 0;
    int solutionStars = 0;
    int maxStars = 0;
    int solutionExtraShots = 0;
    int drags = 0;
    // The drag that loses the room most often when it alone is shaken (1-based; 0: not measured).
    int fragileDrag = 0;
    float fragileWinRate = 1.0f;

    double WinRate() const { return trials > 0 ? static_cast<double>(wins) / trials : 0.0; }
    double AllStarsRate() const { return trials > 0 ? static_cast<double>(allStars) / trials : 0.0; }
    double LostRate() const { return trials > 0 ? static_cast<double>(lost) / trials : 0.0; }
    double RunningRate() const { return trials > 0 ? static_cast<double>(running) / trials : 0.0; }
};

/// Replays a room's solution many times with a hand's noise on every drag, each trial drawing its
/// own noise from a fixed seed, then shakes one drag at a time to find the most fragile one.
class HandTrial {
public:
    HandTrial(const RoomRunner& runner, const Engine::InputScript& solution, HandNoise noise, uint32_t seed)
        : runner(runner), solution(solution), noise(noise), seed(seed) {}

    /// `trials` shaken replays, then `dragTrials` for each drag alone (0: skip that). False with the
    /// reason when the room cannot be played.
    bool Measure(int trials, int dragTrials, HandFigures& out, std::string& error) const;

    /// Trial `index`'s shaken script (every drag shaken, or only `onlyDrag`): the same noise every time.
    Engine::InputScript Shaken(int index, int onlyDrag = -1) const;

private:
    /// Plays one trial: every drag shaken, or only `onlyDrag`; trial `index` always draws the same noise.
    bool Play(int index, int onlyDrag, TrialScore& score, std::string& error) const;

    const RoomRunner& runner;
    const Engine::InputScript& solution;
    HandNoise noise;
    uint32_t seed;
};

}  // namespace Solver
