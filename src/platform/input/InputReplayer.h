#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/input/InputScript.h"

namespace Engine {

class Input;

/// Plays an input script back: each call to QueueFrame, made once a frame before the frame runs, queues
/// that frame's events into Input, so Input::BeginFrame sees them exactly as it saw them when recorded.
/// The same script on the same build gives the same run. Positions are mapped from the script's screen
/// onto the screen played into the way the UI's canvas scales (by the smaller of the two size ratios):
/// on a screen of the same shape every tap lands on the same control and every drag keeps its
/// direction; on a taller or wider one the taps keep their distance from the bottom edge (where PLAY
/// and the main buttons sit) and the drags their direction.
class InputReplayer {
public:
    explicit InputReplayer(InputScript script);

    /// The screen the events are played into, in pixels; until set, the script's own.
    void SetScreenSize(Vec2 size);
    /// Where a position of the script lands on the screen played into.
    Vec2 MapPosition(Vec2 scriptPosition) const { return MapBetween(scriptPosition, script.screen, target); }
    /// Where `position` on a screen of size `from` lands on one of size `to`, as above.
    static Vec2 MapBetween(Vec2 position, Vec2 from, Vec2 to);
    /// Queues the events of the current frame and moves on to the next frame. Allocates nothing.
    void QueueFrame(Input& input);
    /// The frame the next QueueFrame call queues (frames count from 0).
    int64_t Frame() const { return frame; }
    /// Every event has been queued.
    bool Finished() const { return next >= script.events.size(); }
    const InputScript& Script() const { return script; }

private:
    InputScript script;
    Vec2 target;  // the screen played into
    size_t next = 0;
    int64_t frame = 0;
};

}  // namespace Engine
