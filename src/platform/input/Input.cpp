/*
 * Buffers pointer, key and text events as they arrive and turns them into one fixed state per
 * frame. The Queue methods only append; BeginFrame replays pointer events through Apply, which
 * updates the position, held flag and press edges, and then moves all queued text and keys across.
 * Pointer events can be left for a later frame, but text and keys are not.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <atomic>

#include "platform/device/Log.h"

namespace Engine {

namespace {

// Relaxed access is enough because the flag guards no other data.
std::atomic<bool> logEvents{false};

// Room for a busy frame of mouse motion; the vectors grow past it once and keep their capacity.
constexpr size_t kReservedEvents = 64;

const char* TypeName(PointerEvent::Type type) {
    switch (type) {
        case PointerEvent::Type::Down: return "down";
        case PointerEvent::Type::Move: return "move";
        case PointerEvent::Type::Up: return "up";
    }
    return "?";
}

}  // namespace

Input::Input() {
    queuedPointer.reserve(kReservedEvents);
    framePointer.reserve(kReservedEvents);
    queuedKeys.reserve(kReservedEvents);
    frameKeys.reserve(kReservedEvents);
    queuedText.reserve(kReservedEvents);
    frameText.reserve(kReservedEvents);
    queuedTyped.reserve(kReservedEvents);
    frameTyped.reserve(kReservedEvents);
}

// The edges are cleared here, while held, claimed and the position carry over from the previous
// frame.
void Input::BeginFrame() {
    wentDown = false;
    wentUp = false;
    framePointer.clear();

    size_t used = 0;
    while (used < queuedPointer.size()) {
        // Stops after the first accepted release. With down, up, down queued, used ends at 2 and
        // the second down waits for the next frame. An ignored release does not stop the loop.
        if (Apply(queuedPointer[used++]) && wentUp) break;
    }
    queuedPointer.erase(queuedPointer.begin(), queuedPointer.begin() + static_cast<std::ptrdiff_t>(used));

    // assign reuses the frame buffers' capacity, clear keeps the queues'.
    frameText.assign(queuedText);
    queuedText.clear();
    frameKeys.assign(queuedKeys.begin(), queuedKeys.end());
    queuedKeys.clear();
    frameTyped.assign(queuedTyped.begin(), queuedTyped.end());
    queuedTyped.clear();

    if (LogEvents()) LogFrame();
}

bool Input::Apply(const PointerEvent& event) {
    PointerEvent applied = event;
    switch (event.type) {
        case PointerEvent::Type::Down:
            if (held) {
                // Recorded as a move, so the press position, the claim and the down edge stay
                // those of the first press.
                applied.type = PointerEvent::Type::Move;
            } else {
                held = true;
                wentDown = true;
                claimed = false;
                pressPosition = event.position;
            }
            break;
        case PointerEvent::Type::Move:
            break;
        case PointerEvent::Type::Up:
            // Returns before the position is updated, so a stray release leaves no trace in the
            // frame.
            if (!held) return false;
            held = false;
            wentUp = true;
            break;
    }
    position = event.position;
    framePointer.push_back(applied);
    return true;
}

void Input::QueuePointerDown(Vec2 px) { queuedPointer.push_back({PointerEvent::Type::Down, px}); }

void Input::QueuePointerMove(Vec2 px) { queuedPointer.push_back({PointerEvent::Type::Move, px}); }

void Input::QueuePointerUp(Vec2 px) { queuedPointer.push_back({PointerEvent::Type::Up, px}); }

void Input::QueueText(const std::string& utf8) {
    if (utf8.empty()) return;
    // The start is taken before appending. Typing "ab", backspace, "c" queues the slice 0 to 2,
    // the key, then the slice at 2 of length 1, all within the text "abc".
    queuedTyped.push_back({0, static_cast<uint32_t>(queuedText.size()), static_cast<uint32_t>(utf8.size())});
    queuedText += utf8;
}

void Input::QueueKey(int key) {
    queuedKeys.push_back(key);
    queuedTyped.push_back({key, 0, 0});
}

bool Input::KeyPressed(int key) const {
    return std::find(frameKeys.begin(), frameKeys.end(), key) != frameKeys.end();
}

// The position and press position are kept. Since held is now false, a release that arrives later
// for the dropped press is ignored.
void Input::Reset() {
    queuedPointer.clear();
    queuedText.clear();
    queuedKeys.clear();
    queuedTyped.clear();
    framePointer.clear();
    frameText.clear();
    frameKeys.clear();
    frameTyped.clear();
    wentDown = false;
    wentUp = false;
    held = false;
    claimed = false;
}

void Input::SetLogEvents(bool enabled) { logEvents.store(enabled, std::memory_order_relaxed); }

bool Input::LogEvents() { return logEvents.load(std::memory_order_relaxed); }

void Input::LogFrame() const {
    for (const PointerEvent& e : framePointer) {
        Log::Infof("input: %s %.1f %.1f", TypeName(e.type), static_cast<double>(e.position.x),
                   static_cast<double>(e.position.y));
    }
    // A tap that starts and ends in one frame logs its down and up but no held line.
    if (held) {
        Log::Infof("input: held %.1f %.1f", static_cast<double>(position.x), static_cast<double>(position.y));
    }
}

}  // namespace Engine
