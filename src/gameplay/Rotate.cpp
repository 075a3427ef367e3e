#include "gameplay/Rotate.h"

#include "platform/core/Runtime.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/SceneNode.h"

void Rotate::DescribeFields(Engine::TypeBuilder<Rotate>& t) { t.Field("speed", &Rotate::speed).Range(-36000, 36000); }

void Rotate::OnUpdate() {
    const float degrees = speed * GetRuntime().Clock().DeltaTime();
    Node().Rotate({0.0f, degrees, 0.0f}, Engine::Space::Self);
}

JELLY_COMPONENT(Rotate, "Rotate");
