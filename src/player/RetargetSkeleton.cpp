/*
 * Points one strand at another strand's bones on request, with both strands exposed as reflected
 * fields.
 */
#include "player/RetargetSkeleton.h"

#include "platform/reflect/TypeRegistry.h"

namespace OrvekGames::Player {

void RetargetSkeleton::DescribeFields(Engine::TypeBuilder<RetargetSkeleton>& t) {
    t.Field("from", &RetargetSkeleton::from).Field("to", &RetargetSkeleton::to);
}

void RetargetSkeleton::Retarget() {
    HairCurveController* source = from.Get();
    HairCurveController* target = to.Get();
    if (!source || !target) return;
    // Assigning the list replaces the target's former bones entirely instead of adding to them.
    target->bones = source->bones;
}

JELLY_COMPONENT(RetargetSkeleton, "RetargetSkeleton");

}  // namespace OrvekGames::Player
