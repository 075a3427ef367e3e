/*
 * Turns recorded drags into slightly different ones, as an unsteady hand would play them. Shake
 * copies the script, has FindDrags pair presses with releases, and draws an angle and two frame
 * shifts for each pair. It reads positions and times from the untouched script, writes to the
 * copy, and carries a lower bound on frames from drag to drag so that they stay in order. The
 * generator is the caller's, so results depend on its state and on the order of the draws.
 */
#include "HandNoise.h"

#include <algorithm>
#include <cmath>

#include "harness/RoomTrial.h"

namespace Solver {

namespace {

constexpr float kPi = 3.14159265358979f;

struct NamedLevel {
    const char* name;
    float aimSpread;
    int timing;
};
// HandNoise::LevelNames spells out these names by hand, and the defaults of HandNoise repeat the
// "hand" row, so change them together.
constexpr NamedLevel kLevels[] = {{"steady", 1.0f, 0}, {"hand", 2.0f, 3}, {"shaky", 3.0f, 0}, {"late", 0.0f, 4}};

Engine::Vec2 Turned(Engine::Vec2 offset, float degrees) {
    const float c = std::cos(degrees * kPi / 180.0f);
    const float s = std::sin(degrees * kPi / 180.0f);
    return {offset.x * c - offset.y * s, offset.x * s + offset.y * c};
}

}  // namespace

// The name stored in out points at the table's literal, not into the argument, so it outlives the
// caller's string. An unknown name leaves out as it was.
bool HandNoise::Level(const std::string& name, HandNoise& out) {
    for (const NamedLevel& level : kLevels) {
        if (name == level.name) {
            out = {level.name, level.aimSpread, level.timing};
            return true;
        }
    }
    return false;
}

// The floor of 1e-7 keeps the logarithm finite and bounds the result at about 5.7 either way.
float NormalDraw(Engine::Random& random) {
    // Box-Muller: two uniform draws in (0, 1] make one normal draw.
    const float u = std::max(random.Value(), 1e-7f);
    const float v = random.Value();
    return std::sqrt(-2.0f * std::log(u)) * std::cos(2.0f * kPi * v);
}

std::vector<ScriptDrag> FindDrags(const Engine::InputScript& script) {
    using Type = Engine::InputScriptEvent::Type;
    const int64_t startTap = OrvekGames::GamePlay::RoomTrial::FirstRelease(script);
    std::vector<ScriptDrag> drags;
    const auto& events = script.events;
    for (size_t i = 0; i < events.size(); ++i) {
        if (events[i].type != Type::Down || events[i].frame <= startTap) continue;
        for (size_t j = i + 1; j < events.size(); ++j) {
            // A second press before a release drops the first: Down 5, Down 9, Up 12 after the
            // start tap gives one drag, from 9 to 12.
            if (events[j].type == Type::Down) break;
            if (events[j].type == Type::Up) {
                drags.push_back({i, j});
                i = j;
                break;
            }
        }
    }
    return drags;
}

Engine::InputScript Shake(const Engine::InputScript& script, const HandNoise& noise, Engine::Random& random,
                          int onlyDrag) {
    Engine::InputScript shaken = script;
    const std::vector<ScriptDrag> drags = FindDrags(script);
    int64_t earliest = OrvekGames::GamePlay::RoomTrial::FirstRelease(script) + 1;
    for (size_t d = 0; d < drags.size(); ++d) {
        const float aim = NormalDraw(random) * noise.aimSpread;
        const int pressShift = random.Range(-noise.timing, noise.timing + 1);
        const int releaseShift = random.Range(-noise.timing, noise.timing + 1);
        const bool noisy = onlyDrag < 0 || static_cast<size_t>(onlyDrag) == d;

        const auto& press = script.events[drags[d].press];
        const int64_t from = press.frame;
        const int64_t to = script.events[drags[d].release].frame;
        const int64_t newFrom = std::max(from + (noisy ? pressShift : 0), earliest);
        // A drag needs a frame to move in before its release, or it never aims.
        const int64_t newTo = std::max(to + (noisy ? releaseShift : 0), newFrom + 2);
        for (size_t k = drags[d].press; k <= drags[d].release; ++k) {
            Engine::InputScriptEvent& event = shaken.events[k];
            const Engine::InputScriptEvent& recorded = script.events[k];
            if (k == drags[d].press) {
                event.frame = newFrom;
            } else if (k == drags[d].release) {
                event.frame = newTo;
            } else {
                // Moves keep their share of the drag's time: with 100 to 120 becoming 103 to 121,
                // a move at 110 is halfway and lands on 112.
                const double share = static_cast<double>(recorded.frame - from) / static_cast<double>(to - from);
                const int64_t moved = newFrom + std::llround(share * static_cast<double>(newTo - newFrom));
                // The two-frame minimum above keeps these bounds from crossing.
                event.frame = std::clamp(moved, newFrom + 1, newTo - 1);
            }
            // The press has a zero offset, so it stays put while the rest turns around it at
            // unchanged distance.
            if (noisy) event.position = press.position + Turned(recorded.position - press.position, aim);
        }
        earliest = newTo + 1;
    }
    // Every drag kept its own order and drags never overlap, so only events outside the drags (none
    // in a solution but the start tap) could be out of place.
    std::stable_sort(shaken.events.begin(), shaken.events.end(),
                     [](const Engine::InputScriptEvent& a, const Engine::InputScriptEvent& b) { return a.frame < b.frame; });
    return shaken;
}

}  // namespace Solver
