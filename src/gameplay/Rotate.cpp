/*
 * Presets the inherited spinner to 5 degrees per second about y and registers just the speed as a
 * field.
 */
#include "gameplay/Rotate.h"

#include "platform/reflect/TypeRegistry.h"

namespace {
constexpr float kDegreesPerSecond = 5.0f;
}

Rotate::Rotate() {
    speed = kDegreesPerSecond;
    eulerAngles = {0.0f, 1.0f, 0.0f};
}

void Rotate::DescribeFields(Engine::TypeBuilder<Rotate>& t) { t.Field("speed", &Rotate::speed).Range(-36000, 36000); }

JELLY_COMPONENT(Rotate, "Rotate");
