#pragma once

#include "platform/math/Rgba.h"
#include "platform/math/Vec3.h"

namespace Engine {

/// One segment of a debug overlay, in world space.
struct DebugLine {
    Vec3 from;
    Vec3 to;
    Rgba colour;
};

}  // namespace Engine
