/*
 * Describes a star slot's picture and node to the reflection system.
 */
#include "ui/StarsData.h"

namespace OrvekGames::UI {

void StarsData::DescribeFields(Engine::TypeBuilder<StarsData>& t) {
    t.Field("image", &StarsData::image).Field("content", &StarsData::content);
}

}  // namespace OrvekGames::UI
