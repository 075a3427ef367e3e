/*
 * Ties the ghost switch to the name it is stored under.
 */
#include "data/GhostData.h"

namespace OrvekGames::Data {

void GhostData::DescribeFields(Engine::TypeBuilder<GhostData>& t) {
    t.Field("bestRunGhostIsOn", &GhostData::bestRunGhostIsOn);
}

}  // namespace OrvekGames::Data
