#pragma once

#include "platform/reflect/Reflect.h"
#include "platform/scene/Component.h"

namespace Zandro::Visual {

/// A gentle pulse: the node's scale swings to 1 ± `_amount` at `_speed` radians per second of game time.
class UIScaleWave : public Engine::Component {
public:
    float _speed = 4.0f;
    float _amount = 0.05f;

    /// The scale at game time `t`: 1 + amount × sin(t × speed).
    static float ScaleAt(float t, float speed, float amount);

    static void DescribeFields(Engine::TypeBuilder<UIScaleWave>& t);

protected:
    void OnUpdate() override;
};

}  // namespace Zandro::Visual
