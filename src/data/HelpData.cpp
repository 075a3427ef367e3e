/*
 * Tracks introduced rooms in a plain list, searched from the front and kept free of repeats.
 */
#include "data/HelpData.h"

#include <algorithm>

namespace OrvekGames::Data {

bool HelpData::IsIntroduced(int32_t room) const {
    return std::find(introducedRooms.begin(), introducedRooms.end(), room) != introducedRooms.end();
}

void HelpData::MarkIntroduced(int32_t room) {
    // Marking room 4 twice leaves one entry, so replays do not grow the saved list.
    if (!IsIntroduced(room)) introducedRooms.push_back(room);
}

void HelpData::DescribeFields(Engine::TypeBuilder<HelpData>& t) {
    t.Field("aimGuideIsOn", &HelpData::aimGuideIsOn).Field("introducedRooms", &HelpData::introducedRooms);
}

}  // namespace OrvekGames::Data
