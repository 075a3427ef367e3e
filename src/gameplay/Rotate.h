#pragma once

#include "platform/reflect/Reflect.h"
#include "platform/scene/Component.h"

/// A decoration that turns about its own up axis at a steady rate.
class Rotate : public Engine::Component {
public:
    float speed = 5.0f;  // degrees per second

    static void DescribeFields(Engine::TypeBuilder<Rotate>& t);

protected:
    void OnUpdate() override;
};
