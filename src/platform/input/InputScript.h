#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/Vec2.h"

namespace Engine {

/// One recorded or scripted input event, queued into Input just before the frame it belongs to.
struct InputScriptEvent {
    enum class Type { Down,
                      Move,
                      Up,
                      Text,
                      Key };

    int64_t frame = 0;
    Type type = Type::Move;
    Vec2 position;     // pointer events: pixels, origin bottom-left
    std::string text;  // Text
    int key = 0;       // Key: one of Input's kKey constants

    bool operator==(const InputScriptEvent&) const = default;
};

/// Pointer and keyboard input for a headless run, frame by frame, as a JSON file:
///
///   {"version": 1, "frameTime": 0.016666, "screen": [1080, 1920], "events": [
///     {"frame": 10, "type": "down", "x": 270, "y": 300},
///     {"frame": 12, "type": "move", "x": 200, "y": 330},
///     {"frame": 20, "type": "up", "x": 200, "y": 330},
///     {"frame": 30, "type": "drag", "x": 270, "y": 480, "dir": [-1, 0.5], "length": 120, "frames": 6},
///     {"frame": 50, "type": "text", "text": "Bob"},
///     {"frame": 51, "type": "key", "key": "enter"}]}
///
/// `screen` is the size in pixels of the screen the positions belong to (a script without one was made
/// for 1080 × 1920); a replayer maps them onto the screen it plays into. Frames count from 0, the first
/// frame of the run. "drag" is shorthand for a whole shot: the pointer
/// goes down at (x, y) on `frame`, moves in `frames` equal steps over the next frames to `length` pixels
/// away along the screen direction that makes the player aim along `dir` (the aim mirrors screen x), stays
/// there `hold` more frames (default 0) and goes up on the frame after. Keys are "enter", "backspace",
/// "escape" or a number. Events are kept sorted by frame, in file order within a frame.
class InputScript {
public:
    static constexpr int kVersion = 1;
    static constexpr double kDefaultFrameTime = 1.0 / 60.0;
    static constexpr Vec2 kDefaultScreen = {1080.0f, 1920.0f};
    /// The last frame an event may fall on: a day of play at 60 frames a second. A headless run's
    /// length is worked out from it and can neither wrap nor run on for ever.
    static constexpr int64_t kMaxFrame = 24LL * 60 * 60 * 60;
    /// The most steps a drag's move may take (each is an event of its own).
    static constexpr int64_t kMaxDragSteps = 600;

    /// Seconds each frame of the run steps.
    double frameTime = kDefaultFrameTime;
    /// The screen the pointer positions were recorded on, in pixels.
    Vec2 screen = kDefaultScreen;
    /// Drags already expanded into down, moves and up.
    std::vector<InputScriptEvent> events;

    /// Reads a script; false with a reason naming `sourceName`, the event and the field
    /// ("a.json: events[3].x: expected a number") when the text is not a valid script. `out` is left
    /// untouched on failure.
    static bool Parse(const std::string& json, const std::string& sourceName, InputScript& out,
                      std::string& error);
    /// Reads the file at `filePath` (see Parse).
    static bool Load(const std::string& filePath, InputScript& out, std::string& error);

    /// The script as JSON, one event a line; reads back to an equal script.
    std::string ToJson() const;
    /// Writes ToJson to `filePath`; false with the reason when it cannot.
    bool Save(const std::string& filePath, std::string& error) const;

    /// Appends an event and keeps the events sorted (after those of the same frame).
    void Add(const InputScriptEvent& event);
    /// Appends the down, moves and up of a drag (see the file format above).
    void AddDrag(int64_t frame, Vec2 press, Vec2 aim, float length, int frames, int hold = 0);

    /// The screen movement that makes the player aim along `aim`: (-aim.x, aim.y), normalised.
    static Vec2 ScreenDirectionForAim(Vec2 aim);
    /// The last frame with an event, -1 for an empty script.
    int64_t LastFrame() const { return events.empty() ? -1 : events.back().frame; }

    bool operator==(const InputScript&) const = default;
};

}  // namespace Engine
