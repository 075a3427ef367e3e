#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/input/InputScript.h"

namespace Engine {

class Input;

/// Plays an input script back: each call to QueueFrame, made once a frame before the frame runs, queues
/// that frame's events into Input, so Input::BeginFrame sees them exactly as it saw them when recorded.
/// The same script on the same build gives the same run.
class InputReplayer {
  public:
    explicit InputReplayer(InputScript script);

    /// Queues the events of the current frame and moves on to the next frame. Allocates nothing.
    void QueueFrame(Input& input);
    /// The frame the next QueueFrame call queues (frames count from 0).
    int64_t Frame() const { return frame; }
    /// Every event has been queued.
    bool Finished() const { return next >= script.events.size(); }
    const InputScript& Script() const { return script; }

  private:
    InputScript script;
    size_t next = 0;
    int64_t frame = 0;
};

}  // namespace Engine
