#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Vec2.h"

namespace Engine {

/// One pointer event as the event pump queued it; positions in pixels, origin at the bottom-left.
struct PointerEvent {
    enum class Type { Down,
                      Move,
                      Up };
    Type type = Type::Move;
    Vec2 position;
};

/// The primary pointer (first touch or left mouse button) and the keyboard of the current frame.
///
/// The window's event pump (or a replayed input script) queues raw events at any time; BeginFrame, in
/// phase 1 of every frame, turns the queue into this frame's state, which then stays fixed for the frame.
/// Positions are pixels with the origin at the bottom-left of the screen: whoever queues flips the y of a
/// top-left system (y = height - 1 - systemY), Input passes positions through unchanged.
///
/// Within one frame a press and its release both show (WentDown and WentUp are true, Held is false), so a
/// tap shorter than a frame is never lost. Pointer events queued after a release (a second press, a hover
/// move) wait for the next frame, so the release position is the frame's position.
///
/// Claiming: a UI element that takes a press (a button under the finger) calls ClaimPointer in the frame
/// the pointer went down; gameplay code asks PointerClaimed and ignores the press while it is true. The
/// claim lasts until the next press goes down (BeginFrame clears it on the down), so the drag and release
/// of a claimed press stay claimed too.
class Input {
public:
    /// Key codes for QueueKey and KeyPressed (the keys input fields act on).
    static constexpr int kKeyEnter = 1;
    static constexpr int kKeyBackspace = 2;
    static constexpr int kKeyEscape = 3;
    /// Escape doubles as the phone's back button.
    static constexpr int kKeyBack = kKeyEscape;

    Input();

    /// Phase 1 of the frame: queued pointer events up to and including the first release become this
    /// frame's state; the rest stays queued. Clears last frame's edges, text and keys. Allocates nothing
    /// once the queues have grown to their working size.
    void BeginFrame();

    // The event pump's side. Positions are pixels, origin bottom-left.
    /// The primary pointer went down at px. A down while already held counts as a move.
    void QueuePointerDown(Vec2 px);
    /// The pointer moved to px (held or hovering).
    void QueuePointerMove(Vec2 px);
    /// The primary pointer went up at px. An up while not held is ignored.
    void QueuePointerUp(Vec2 px);
    /// Text typed (UTF-8), for input fields.
    void QueueText(const std::string& utf8);
    /// One of the kKey constants was pressed; other codes are kept and reported as given.
    void QueueKey(int key);

    // This frame's state.
    /// The pointer went down this frame.
    bool PointerWentDown() const { return wentDown; }
    /// The pointer went up this frame.
    bool PointerWentUp() const { return wentUp; }
    /// The pointer is down at the end of this frame's events.
    bool PointerHeld() const { return held; }
    /// The last known pointer position (pixels, origin bottom-left); kept after release.
    Vec2 PointerPosition() const { return position; }
    /// Where the current (or last) press went down.
    Vec2 PointerPressPosition() const { return pressPosition; }
    /// The pointer events that made this frame's state, in order (for recording and logging).
    const std::vector<PointerEvent>& FramePointerEvents() const { return framePointer; }

    /// UTF-8 text typed this frame, concatenated; empty when none.
    const std::string& TextThisFrame() const { return frameText; }
    /// Keys pressed this frame, in order.
    const std::vector<int>& KeysThisFrame() const { return frameKeys; }

    /// One thing typed, in the order it came: a key, or a run of text (a slice of TextThisFrame).
    struct Typed {
        int key = 0;  // 0 for text
        uint32_t textStart = 0;
        uint32_t textLength = 0;
    };
    /// Keys and text of this frame interleaved as they were typed: a fast typist's backspace and the
    /// letter after it can land in one frame, and only this order tells which came first.
    const std::vector<Typed>& TypedThisFrame() const { return frameTyped; }
    std::string_view TypedText(const Typed& typed) const {
        return std::string_view(frameText).substr(typed.textStart, typed.textLength);
    }
    /// True when key was pressed this frame.
    bool KeyPressed(int key) const;

    /// The UI takes the current press: PointerClaimed stays true until the next press goes down.
    void ClaimPointer() { claimed = true; }
    /// True when the UI has claimed the current press; gameplay ignores the pointer then.
    bool PointerClaimed() const { return claimed; }

    /// Drops everything queued and the current state (the app lost focus mid-press, a scene reload).
    void Reset();

    /// Process-wide switch: when on, BeginFrame logs every pointer event it applies as
    /// "input: down|move|up x y" (frame state, bottom-left origin) and one "input: held x y" per held frame.
    static void SetLogEvents(bool enabled);
    static bool LogEvents();

private:
    bool Apply(const PointerEvent& event);
    void LogFrame() const;

    std::vector<PointerEvent> queuedPointer;
    std::string queuedText;
    std::vector<int> queuedKeys;
    std::vector<Typed> queuedTyped;

    std::vector<PointerEvent> framePointer;
    std::string frameText;
    std::vector<int> frameKeys;
    std::vector<Typed> frameTyped;

    Vec2 position;
    Vec2 pressPosition;
    bool wentDown = false;
    bool wentUp = false;
    bool held = false;
    bool claimed = false;
};

}  // namespace Engine
