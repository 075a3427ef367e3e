#pragma once

#include "platform/reflect/Reflect.h"
#include "platform/scene/Component.h"

namespace Engine {

/// What a layout group should know about one child: leave it alone, or use these sizes instead of the
/// child's current ones (a negative value means "use the current size").
class LayoutElement : public Component {
public:
    bool ignoreLayout = false;
    float preferredWidth = -1.0f;
    float preferredHeight = -1.0f;

    static void DescribeFields(TypeBuilder<LayoutElement>& t);
};

}  // namespace Engine
