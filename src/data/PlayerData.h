#pragma once

#include <cstdint>
#include <vector>

#include "platform/reflect/Reflect.h"
#include "platform/tasks/Signal.h"

namespace OrvekGames::Data {

class PlayerData;

/// Subscribers of a profile change: the profile itself and whether the change was a store purchase.
using PlayerDataUpdateHandler = Engine::Signal<PlayerData&, bool>;

/// The player's profile, saved under "PlayerData". One live copy per scene, held by the profile manager
/// and changed in place by the game; the data manager writes it at the saving moments.
class PlayerData {
public:
    int32_t coins = 0;
    float healt = 0.0f;          // set to the skin's health at every scene start and on leaving the store
    std::vector<int32_t> stars;  // best stars per room; entry i belongs to room i + 1
    int32_t mines = 0;           // mines the arms carry now
    int32_t keys = 0;
    int32_t skinNumber = 0;  // index into the store's skin list
    int32_t soundIndex = 0;
    int32_t lastUnlockedSkin = 0;
    std::vector<int32_t> openSkins{0};

    /// Not part of the saved form.
    PlayerDataUpdateHandler OnPlayerDataUpdated;
    /// Not part of the saved form: false when a saved profile could not be read and defaults stand in.
    bool readCleanly = true;

    PlayerData() = default;
    PlayerData(const PlayerData&) = delete;
    PlayerData& operator=(const PlayerData&) = delete;

    /// Tells the subscribers that the profile changed (`save`: a store purchase). Nothing is written here.
    void Update(bool save);
    /// The leaderboard score: the sum of the best stars of every room (0 for none).
    int32_t GetScore() const;

    static void DescribeFields(Engine::TypeBuilder<PlayerData>& t);
};

}  // namespace OrvekGames::Data
