/*
 * Steps the tutorial progress forward and names its saved fields.
 */
#include "data/TutorialStateData.h"

namespace OrvekGames::Data {

TutorialStateData TutorialStateData::GetNext() const {
    TutorialStateData next;
    // Group 2 with finished steps gives group 3 with an empty list.
    next.groupIndex = groupIndex + 1;
    return next;
}

void TutorialStateData::DescribeFields(Engine::TypeBuilder<TutorialStateData>& t) {
    t.Field("groupIndex", &TutorialStateData::groupIndex).Field("tutorialIndices", &TutorialStateData::tutorialIndices);
}

}  // namespace OrvekGames::Data
