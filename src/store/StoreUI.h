#pragma once

#include <cstdint>
#include <vector>

#include "config/StoreConfig.h"
#include "platform/object/Ref.h"
#include "platform/reflect/Reflect.h"
#include "platform/ui/Button.h"
#include "store/StoreSkinContentUI.h"
#include "store/StoreTabGroupUI.h"
#include "ui/IStoreScreen.h"

namespace OrvekGames::Player {
class PlayerManager;
}

namespace OrvekGames::Store {

/// The skin and cloth store: tabs of tiles, and the real character model standing on the screen (shown
/// by a second camera, see ViewportCamera), armless and held still, wearing the skin last chosen. On back
/// an owned previewed skin becomes the current one; any other preview is taken off again.
class StoreUI : public UI::IStoreScreen {
public:
    Engine::Ref<Engine::Button> backBtn;
    std::vector<StoreTabGroupUI> storeTabs;  // the store opens on the first
    Engine::Ref<StoreSkinContentUI> storeSkinContentUI;
    Engine::Asset<StoreConfig> storeConfig;
    Engine::Ref<Player::PlayerManager> playerManager;  // the model on the screen
    Data::PlayerData* playerData = nullptr;
    int32_t lastSkin = 0;  // the skin last previewed

    void Init(Data::PlayerData& playerData) override;
    void Open() override;
    void Show(int32_t tabIndex, int32_t skinNumber) override;
    void Close() override;

    static void DescribeFields(Engine::TypeBuilder<StoreUI>& t);

protected:
    void OnCreate() override;

private:
    void SwitchTabs(int32_t tabIndex, int32_t skinNumber);
    void Preview(int32_t index);
    void Back();
};

}  // namespace OrvekGames::Store
