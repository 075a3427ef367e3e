/*
 * Sets the node's scale afresh from the game clock on each update, so no phase is stored and other
 * scaling of this node is overwritten.
 */
#include "ui/UIScaleWave.h"

#include <cmath>

#include "platform/core/Runtime.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/SceneNode.h"

namespace Zandro::Visual {

JELLY_COMPONENT(UIScaleWave, "UIScaleWave");

void UIScaleWave::DescribeFields(Engine::TypeBuilder<UIScaleWave>& t) {
    t.Field("_speed", &UIScaleWave::_speed).Field("_amount", &UIScaleWave::_amount);
}

// With speed 4 and amount 0.05 the scale runs between 0.95 and 1.05.
float UIScaleWave::ScaleAt(float t, float speed, float amount) { return 1.0f + amount * std::sin(t * speed); }

void UIScaleWave::OnUpdate() {
    const float s = ScaleAt(GetRuntime().Clock().Time(), _speed, _amount);
    Node().SetLocalScale({s, s, s});
}

}  // namespace Zandro::Visual
