/*
 * Announces profile changes, adds up the score and names the saved fields.
 */
#include "data/PlayerData.h"

#include "platform/math/Mathf.h"

namespace OrvekGames::Data {

void PlayerData::Update(bool save) { OnPlayerDataUpdated.Raise(*this, save); }

int32_t PlayerData::GetScore() const {
    int32_t score = 0;
    // Stars of 3, 2 and 3 give 8; a sum too large for int32_t stays at the limit instead of
    // wrapping.
    for (int32_t best : stars) score = Engine::Mathf::SaturatingAdd(score, best);
    return score;
}

void PlayerData::DescribeFields(Engine::TypeBuilder<PlayerData>& t) {
    // These strings are the saved names, "healt" included; renaming one cuts off the values
    // already stored.
    t.Field("coins", &PlayerData::coins)
        .Field("healt", &PlayerData::healt)
        .Field("stars", &PlayerData::stars)
        .Field("mines", &PlayerData::mines)
        .Field("keys", &PlayerData::keys)
        .Field("skinNumber", &PlayerData::skinNumber)
        .Field("soundIndex", &PlayerData::soundIndex)
        .Field("lastUnlockedSkin", &PlayerData::lastUnlockedSkin)
        .Field("openSkins", &PlayerData::openSkins);
}

}  // namespace OrvekGames::Data
