#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/Vec2.h"
#include "platform/reflect/Reflect.h"

namespace Engine {
class InputScript;
}

namespace OrvekGames::Data {

/// The best win of one room, saved under "BestRun_" + the room number: what the player's finger did
/// (the presses, moves and releases after PLAY, a few dozen), never where the toy went. The ghost's
/// poses come from replaying it, so a record stays small and always matches the game's physics.
class BestRunData {
public:
    /// One pointer event, `frame` frames after the frame PLAY was pressed on.
    class Touch {
    public:
        int32_t frame = 0;
        int32_t kind = 0;       // one of the k* kinds below
        Engine::Vec2 position;  // pixels of `screen`, origin bottom-left

        static void DescribeFields(Engine::TypeBuilder<Touch>& t);
    };
    static constexpr int32_t kDown = 0;
    static constexpr int32_t kMove = 1;
    static constexpr int32_t kUp = 2;

    int32_t stars = 0;
    float time = 0.0f;  // seconds from PLAY to the friend
    int32_t skinNumber = 0;
    bool aimGuide = false;  // the aim guide was on: a drag shoots when the finger lifts
    Engine::Vec2 screen;    // the screen the positions are on, in pixels
    Engine::Vec2 playTap;   // where PLAY was tapped (its release starts the run)
    std::vector<Touch> touches;

    /// More stars than `other`, or as many in a shorter time.
    bool Beats(const BestRunData& other) const;
    /// An empty reason when the run can be replayed: a screen, touches in order of frame, each of a
    /// known kind on the screen, presses and releases taking turns. Otherwise what is wrong, naming
    /// the touch ("touches[3].kind: 7 is not a kind").
    std::string Problem() const;
    /// The run as an input script: the PLAY tap (its release on frame 1, where control starts), then
    /// the touches. Call only when Problem() is empty.
    Engine::InputScript ToScript(double frameTime) const;

    static void DescribeFields(Engine::TypeBuilder<BestRunData>& t);
};

}  // namespace OrvekGames::Data
