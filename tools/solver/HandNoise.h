#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/device/Random.h"
#include "platform/input/InputScript.h"

namespace Solver {

/// How far a person's thumb strays from a recorded drag: the aim turned by an angle drawn from a
/// normal spread about the press point, and the press and the release each moved by a whole number
/// of frames drawn evenly from -timing to +timing. Every drag draws its own.
struct HandNoise {
    const char* name = "hand";
    float aimSpread = 2.0f;  // degrees, one standard deviation
    int timing = 3;          // frames either way

    /// The named levels: steady (1 degree), hand (2 degrees, 3 frames), shaky (3 degrees), late
    /// (4 frames, no aim). False for an unknown name.
    static bool Level(const std::string& name, HandNoise& out);
    static const char* LevelNames() { return "steady, hand, shaky, late"; }
};

/// One drag of a script: the indices of its press and its release in the script's events.
struct ScriptDrag {
    size_t press = 0;
    size_t release = 0;
};

/// The drags of a solution: every press after the start tap (the script's first release) with the
/// release that ends it. A press with no release is not a drag.
std::vector<ScriptDrag> FindDrags(const Engine::InputScript& script);

/// `script` as a hand would play it: each drag turned about its press point and its press and release
/// moved (a drag keeps at least one frame between them, and never starts before the drag before it
/// has ended). With `onlyDrag` >= 0 the other drags play exactly as recorded; the draws are made for
/// every drag all the same, so a seed gives a drag the same noise either way.
Engine::InputScript Shake(const Engine::InputScript& script, const HandNoise& noise, Engine::Random& random,
                          int onlyDrag = -1);

/// A draw from the standard normal distribution.
float NormalDraw(Engine::Random& random);

}  // namespace Solver
