/*
 * Registers the room's tutorial helper as a component and describes its editable fields; steps
 * pick their targets by position in the target list.
 */
#include "tutorial/StartTutorialHelper.h"

#include "platform/reflect/TypeRegistry.h"

namespace OrvekGames::Tutorial {

void StartTutorialHelper::DescribeFields(Engine::TypeBuilder<StartTutorialHelper>& t) {
    t.Field("target", &StartTutorialHelper::target)
        .Field("hint", &StartTutorialHelper::hint)
        .Field("demoDrag", &StartTutorialHelper::demoDrag);
}

JELLY_COMPONENT(StartTutorialHelper, "StartTutorialHelper");

}  // namespace OrvekGames::Tutorial
