#pragma once

#include "platform/reflect/Reflect.h"
#include "platform/scene/Component.h"

namespace Engine {

/// Keeps a full-screen panel inside the device's safe area (clear of notches and system bars): every
/// layout pass sets the node's anchors to the safe area as fractions of the screen,
/// anchorMin = safe.min / (W, H) and anchorMax = safe.max / (W, H). The offsets are left as authored
/// (zero for a panel that should fill the safe area).
class SafeArea : public Component {
public:
    /// Sets the anchors from the device's safe area now.
    void Apply();

    static void DescribeFields(TypeBuilder<SafeArea>&) {}

protected:
    void OnEnable() override { Apply(); }
};

}  // namespace Engine
