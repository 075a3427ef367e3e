/*
 * Announces store record changes and declares no saved fields.
 */
#include "data/StoreData.h"

namespace OrvekGames::Data {

void StoreData::Update() { OnStoreDataUpdate.Raise(*this); }

void StoreData::DescribeFields(Engine::TypeBuilder<StoreData>& /*t*/) {}

}  // namespace OrvekGames::Data
