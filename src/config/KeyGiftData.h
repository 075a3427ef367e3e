#pragma once

namespace OrvekGames::Data {
class PlayerData;
class StoreData;
}  // namespace OrvekGames::Data

namespace OrvekGames::Keys {

/// The live records a gift draw may read and a granted gift changes. Neither is owned here; either
/// may be null when the caller has none.
struct KeyGiftData {
    Data::PlayerData* playerData = nullptr;
    Data::StoreData* storeData = nullptr;
};

}  // namespace OrvekGames::Keys
