#pragma once

#include "platform/reflect/Reflect.h"
#include "platform/tasks/Signal.h"

namespace OrvekGames::Data {

class StoreData;

using StoreDataUpdateHandler = Engine::Signal<StoreData&>;

/// The store's record, saved under "StoreData". It has no saved fields yet and is written as {}.
class StoreData {
public:
    /// Not part of the saved form.
    StoreDataUpdateHandler OnStoreDataUpdate;

    StoreData() = default;
    StoreData(const StoreData&) = delete;
    StoreData& operator=(const StoreData&) = delete;

    /// Tells the subscribers that the store record changed.
    void Update();

    static void DescribeFields(Engine::TypeBuilder<StoreData>& t);
};

}  // namespace OrvekGames::Data
