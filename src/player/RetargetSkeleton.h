#pragma once

#include "platform/object/Ref.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Component.h"
#include "player/HairCurveController.h"

namespace OrvekGames::Player {

/// Authoring tool: makes one bone-driven strand use the bones of another. Our strands are chains of
/// bone nodes laid by a HairCurveController, so retargeting copies that bone list (its first bone
/// is the root). Play never calls it.
class RetargetSkeleton : public Engine::Component {
public:
    Engine::Ref<HairCurveController> from;  // set in the editor
    Engine::Ref<HairCurveController> to;    // set in the editor

    /// Copies the bones of `from` to `to`; does nothing while either is missing.
    void Retarget();

    static void DescribeFields(Engine::TypeBuilder<RetargetSkeleton>& t);
};

}  // namespace OrvekGames::Player
