/*
 * Multiplies the authored Euler rates by speed and frame time: 90 about y at speed 2 over 0.02 s
 * turns the node 3.6 degrees.
 */
#include "gameplay/visual/Rotate.h"

#include "platform/core/Runtime.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/SceneNode.h"

namespace Zandro::Visual {

void Rotate::DescribeFields(Engine::TypeBuilder<Rotate>& t) {
    t.Field("speed", &Rotate::speed).Field("eulerAngles", &Rotate::eulerAngles);
}

void Rotate::OnUpdate() {
    const float scale = speed * GetRuntime().Clock().DeltaTime();
    if (scale == 0.0f) return;
    Node().Rotate(eulerAngles * scale, Engine::Space::Self);
}

JELLY_COMPONENT(Rotate, "Zandro.Visual.Rotate");

}  // namespace Zandro::Visual
