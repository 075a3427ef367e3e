#pragma once

// The engine's math module: scalar helpers, vectors, rotations and colours.
#include "platform/math/Mathf.h"
#include "platform/math/Quat.h"
#include "platform/math/Rgba.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"
