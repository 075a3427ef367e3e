/*
 * Loads the store record and exposes its configuration field.
 */
#include "data/IStoreManager.h"

#include "data/IDataManager.h"

namespace OrvekGames::Data {

void IStoreManager::Init(IDataManager& dataManager, const Store::StoreConfig& config) {
    // Subscriptions made on the earlier record do not carry over to this one.
    storeData = dataManager.GetStoreData(config);
}

void IStoreManager::DescribeFields(Engine::TypeBuilder<IStoreManager>& t) {
    t.Field("storeConfig", &IStoreManager::storeConfig);
}

}  // namespace OrvekGames::Data
