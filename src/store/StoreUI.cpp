/*
 * Coordinates the store screen: its tabs, the character model used as a preview, and the way back.
 * Init must supply the profile before Show, which opens a tab and wires the tab buttons. Clicks in
 * the skin list reach Preview, which dresses the model and remembers the index in lastSkin. Back
 * then uses that index to decide whether the profile or the model has to change.
 */
#include "store/StoreUI.h"

#include <algorithm>

#include "data/PlayerData.h"
#include "platform/device/Log.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/SceneNode.h"
#include "player/JellyManager.h"
#include "player/PlayerManager.h"

namespace OrvekGames::Store {

JELLY_COMPONENT(StoreUI, "StoreUI");

void StoreUI::DescribeFields(Engine::TypeBuilder<StoreUI>& t) {
    t.Field("backBtn", &StoreUI::backBtn)
        .Field("storeTabs", &StoreUI::storeTabs)
        .Field("storeSkinContentUI", &StoreUI::storeSkinContentUI)
        .Field("storeConfig", &StoreUI::storeConfig)
        .Field("playerManager", &StoreUI::playerManager);
}

void StoreUI::OnCreate() {
    if (Player::PlayerManager* model = playerManager.Get()) {
        // Switches off the arms under the preview model, leaving the rest of it to be shown.
        for (Player::JellyManager* arm : model->Node().GetComponentsInChildren<Player::JellyManager>(true)) {
            arm->Node().SetActive(false);
        }
    }
    if (backBtn) backBtn->OnClick().Subscribe([this] { Back(); });
    if (storeSkinContentUI) storeSkinContentUI->OnItemClicked().Subscribe([this](int32_t index) { Preview(index); });
}

void StoreUI::Init(Data::PlayerData& profile) { playerData = &profile; }

void StoreUI::Open() { Node().SetActive(true); }

void StoreUI::Close() { Node().SetActive(false); }

void StoreUI::Show(int32_t tabIndex, int32_t skinNumber) {
    if (!playerData) {
        Engine::Log::Error("StoreUI: shown without a profile");
        return;
    }
    if (Player::PlayerManager* model = playerManager.Get()) model->DisableBodies();
    SwitchTabs(tabIndex, skinNumber);
    for (int32_t i = 0; i < static_cast<int32_t>(storeTabs.size()); ++i) {
        if (TabButtonUI* tab = storeTabs[static_cast<size_t>(i)].tabButtonUI.Get()) {
            // One handler per tab, however often the store opens.
            tab->OnClick.Clear();
            // The skin number is captured by value, so tab presses keep using the one given to
            // this Show until the next call replaces the handler.
            tab->OnClick.Subscribe([this, i, skinNumber] { SwitchTabs(i, skinNumber); });
        }
    }
    // Comes after SwitchTabs because building the skin list can itself trigger a preview; the
    // model ends up in the profile's skin.
    if (Player::PlayerManager* model = playerManager.Get()) model->SetSkin(playerData->skinNumber, false);
}

void StoreUI::SwitchTabs(int32_t tabIndex, int32_t skinNumber) {
    const StoreConfig* config = storeConfig.Get();
    for (int32_t i = 0; i < static_cast<int32_t>(storeTabs.size()); ++i) {
        const StoreTabGroupUI& tab = storeTabs[static_cast<size_t>(i)];
        if (tab.tabButtonUI) tab.tabButtonUI->SelectTab(i == tabIndex);
        // The lists of the other tabs close before the chosen one is shown below.
        if (i != tabIndex && tab.storeContentUI) tab.storeContentUI->Close();
    }
    // An index outside the tabs leaves every list closed: with two tabs, index 5 closes both and
    // opens none.
    if (tabIndex < 0 || static_cast<size_t>(tabIndex) >= storeTabs.size()) return;
    StoreContentUI* list = storeTabs[static_cast<size_t>(tabIndex)].storeContentUI.Get();
    if (!list || !config || !playerData) return;
    // Init goes first because Show builds its tiles from the configuration and profile that Init
    // stores.
    list->Init(*config, *playerData);
    list->Show(skinNumber);
}

// Changes the model and lastSkin but not the profile, so looking at a locked skin does not equip
// it.
void StoreUI::Preview(int32_t index) {
    lastSkin = index;
    if (Player::PlayerManager* model = playerManager.Get()) model->SetSkin(index, false);
}

void StoreUI::Back() {
    if (playerData) {
        const std::vector<int32_t>& open = playerData->openSkins;
        // With skin 1 saved, leaving on an owned skin 3 saves 3, which the model already wears
        // from the preview. Leaving on a locked skin 4 keeps 1 and puts the model back in it.
        if (std::find(open.begin(), open.end(), lastSkin) != open.end()) {
            playerData->skinNumber = lastSkin;
        } else if (Player::PlayerManager* model = playerManager.Get()) {
            model->SetSkin(playerData->skinNumber, false);
        }
    }
    // Raised even without a profile, so the back button still works then.
    OnBack.Raise();
}

}  // namespace OrvekGames::Store
