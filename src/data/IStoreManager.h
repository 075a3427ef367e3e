#pragma once

#include <memory>

#include "config/StoreConfig.h"
#include "data/StoreData.h"
#include "platform/reflect/Asset.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Component.h"
#include "platform/tasks/Signal.h"

namespace OrvekGames::Data {

class IDataManager;

/// Holds the scene's store record. The game has no concrete one yet; the container's slot may stay empty.
class IStoreManager : public Engine::Component {
public:
    Engine::Asset<Store::StoreConfig> storeConfig;  // set in the editor

    StoreData& GetStoreData() const { return *storeData; }
    /// Loads the store record from the data manager.
    virtual void Init(IDataManager& dataManager, const Store::StoreConfig& config);
    /// Raised by implementations once their store is ready.
    virtual Engine::Signal<>& OnInit() = 0;

    static void DescribeFields(Engine::TypeBuilder<IStoreManager>& t);

protected:
    IStoreManager() = default;

    std::shared_ptr<StoreData> storeData = std::make_shared<StoreData>();
};

}  // namespace OrvekGames::Data
