#pragma once

#include <cstdint>

#include "platform/scene/Component.h"
#include "platform/tasks/Signal.h"

namespace OrvekGames::Data {
class PlayerData;
}

namespace OrvekGames::UI {

/// What the UI facade needs of the skin and cloth store screen.
class IStoreScreen : public Engine::Component {
public:
    /// Raised when the player leaves the store.
    Engine::Signal<> OnBack;

    virtual void Init(Data::PlayerData& playerData) = 0;
    virtual void Open() = 0;
    /// Shows tab `tabIndex` with skin `skinNumber` selected.
    virtual void Show(int32_t tabIndex, int32_t skinNumber) = 0;
    virtual void Close() = 0;

protected:
    IStoreScreen() = default;
};

}  // namespace OrvekGames::UI
