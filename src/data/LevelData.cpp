/*
 * Ties the progress fields to their names in the saved JSON.
 */
#include "data/LevelData.h"

namespace OrvekGames::Data {

void LevelData::DescribeFields(Engine::TypeBuilder<LevelData>& t) {
    t.Field("number", &LevelData::number).Field("maxStars", &LevelData::maxStars);
}

}  // namespace OrvekGames::Data
