#pragma once

#include "gameplay/visual/Rotate.h"
#include "platform/reflect/Reflect.h"

/// A decoration that turns about its own up axis at a steady rate: the any-axis spinner held to the up
/// axis, its speed in degrees per second.
class Rotate : public Zandro::Visual::Rotate {
public:
    Rotate();

    static void DescribeFields(Engine::TypeBuilder<Rotate>& t);
};
