#pragma once

#include "platform/math/Vec3.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Component.h"

namespace Zandro::Visual {

/// A spinner for any axis: turns the node in its own axes by `eulerAngles` degrees per second,
/// times `speed` (so speed 0 holds it still).
class Rotate : public Engine::Component {
public:
    float speed = 0.0f;
    Engine::Vec3 eulerAngles;  // Euler degrees per second at speed 1, applied about z, then x, then y

    static void DescribeFields(Engine::TypeBuilder<Rotate>& t);

protected:
    void OnUpdate() override;
};

}  // namespace Zandro::Visual
