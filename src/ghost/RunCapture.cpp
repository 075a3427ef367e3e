#include "ghost/RunCapture.h"

#include <algorithm>
#include <cmath>

#include "platform/input/Input.h"

namespace OrvekGames::Ghost {

using Data::BestRunData;

RunCapture::RunCapture() { run.touches.reserve(kMostTouches); }

void RunCapture::Start(Engine::Vec2 screen, Engine::Vec2 playTap, double seconds) {
    run.touches.clear();
    run.screen = screen;
    run.playTap = playTap;
    frameTime = seconds;
    running = true;
    overflowed = false;
    pressed = false;
    lastDown = 0;
    lastUp = 0;
}

void RunCapture::CaptureFrame(const Engine::Input& input, float roomTime) {
    if (!running || input.PointerClaimed()) return;
    // The frame PLAY was released on ends with the clock one frame in: it is frame 1 of the run, where
    // control starts, and the player's own touches come on the frames after it.
    const auto frame = static_cast<int32_t>(std::lround(static_cast<double>(roomTime) / frameTime));
    for (const Engine::PointerEvent& event : input.FramePointerEvents()) {
        switch (event.type) {
            case Engine::PointerEvent::Type::Down:
                if (!pressed) Add(frame, BestRunData::kDown, event.position);
                pressed = true;
                break;
            case Engine::PointerEvent::Type::Move:
                if (pressed) Add(frame, BestRunData::kMove, event.position);
                break;
            case Engine::PointerEvent::Type::Up:
                if (pressed) Add(frame, BestRunData::kUp, event.position);
                pressed = false;
                break;
        }
    }
}

void RunCapture::Add(int32_t frame, int32_t kind, Engine::Vec2 position) {
    if (run.touches.size() >= kMostTouches) {
        overflowed = true;
        return;
    }
    // Frames shorter than the replay's can put a press and its release (or a release and the next
    // press) on one replayed frame: the later one goes to the next frame, so the room still sees the
    // finger held, and lifted, for a frame at least.
    int32_t at = std::max(frame, 2);
    if (!run.touches.empty()) at = std::max(at, run.touches.back().frame);
    if (kind == BestRunData::kDown) at = std::max(at, lastUp + 1);
    if (kind == BestRunData::kUp) at = std::max(at, lastDown + 1);
    if (kind == BestRunData::kMove && !run.touches.empty()) {
        BestRunData::Touch& last = run.touches.back();
        if (last.kind == BestRunData::kMove && last.frame == at) {
            last.position = position;  // one move a frame is what the room reads
            return;
        }
    }
    if (kind == BestRunData::kDown) lastDown = at;
    if (kind == BestRunData::kUp) lastUp = at;
    run.touches.push_back({at, kind, position});
}

}  // namespace OrvekGames::Ghost
