#pragma once

#include "platform/reflect/Reflect.h"
#include "platform/scene/Component.h"

namespace Engine {

/// Clips the node's descendants to its rect: nothing of them is drawn outside it and the pointer does not
/// reach them there. (A scroll rect clips its viewport the same way without one.)
class RectMask : public Component {
public:
    static void DescribeFields(TypeBuilder<RectMask>&) {}
};

}  // namespace Engine
