#include "ghost/GhostPath.h"

#include <algorithm>

namespace OrvekGames::Ghost {

void GhostPath::Reserve(size_t frames) {
    ringStart.clear();
    ringsPerFrame = 0;
    for (const Arm& arm : arms) {
        ringStart.push_back(ringsPerFrame);
        ringsPerFrame += arm.ringVertices.size();
    }
    times.assign(frames, 0.0f);
    poses.assign(frames * parts.size(), Pose{});
    rings.assign(frames * ringsPerFrame, Ring{});
    frameCount = 0;
}

bool GhostPath::BeginFrame(float roomTime) {
    if (frameCount >= times.size()) return false;
    times[frameCount] = roomTime;
    ++frameCount;
    return true;
}

size_t GhostPath::FrameAt(float roomTime) const {
    if (frameCount == 0) return 0;
    // The clock stands still before PLAY and after the end: many frames may share a stamp, and the
    // last of them is the one the room shows.
    const auto end = times.begin() + static_cast<std::ptrdiff_t>(frameCount);
    const auto after = std::upper_bound(times.begin(), end, roomTime);
    if (after == times.begin()) return 0;
    return static_cast<size_t>(after - times.begin()) - 1;
}

}  // namespace OrvekGames::Ghost
