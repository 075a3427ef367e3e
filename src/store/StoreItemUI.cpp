/*
 * Fills and tints one store tile and passes its button presses on as OnClicked. A list first gives
 * the tile its content through SetSkin or SetCloth, which switch between two layout groups sharing
 * one name text, and then sets its state and mark. State and mark are independent: the state
 * drives the highlight colour, while the mark is looked up in the profile's owned skins. Each
 * editor reference is tested before use, so a tile lacking some parts still shows the rest.
 */
#include "store/StoreItemUI.h"

#include <algorithm>

#include "data/PlayerData.h"
#include "platform/core/Runtime.h"
#include "platform/device/Log.h"
#include "platform/reflect/Resources.h"
#include "platform/reflect/TypeRegistry.h"

namespace OrvekGames::Store {

JELLY_COMPONENT(StoreItemUI, "StoreItemUI");

void StoreItemUI::DescribeFields(Engine::TypeBuilder<StoreItemUI>& t) {
    t.Field("button", &StoreItemUI::button)
        .Field("lockImage", &StoreItemUI::lockImage)
        .Field("soonLabel", &StoreItemUI::soonLabel)
        .Field("itemNameText", &StoreItemUI::itemNameText)
        .Field("onlyImageGroup", &StoreItemUI::onlyImageGroup)
        .Field("imageOnlyContent", &StoreItemUI::imageOnlyContent)
        .Field("imageWithTextGroup", &StoreItemUI::imageWithTextGroup)
        .Field("imageContent", &StoreItemUI::imageContent)
        .Field("healthText", &StoreItemUI::healthText)
        .Field("speedText", &StoreItemUI::speedText)
        .Field("checkMark", &StoreItemUI::checkMark)
        .Field("lockMark", &StoreItemUI::lockMark)
        .Field("selectedImage", &StoreItemUI::selectedImage)
        .Field("idleColor", &StoreItemUI::idleColor)
        .Field("activeColor", &StoreItemUI::activeColor);
}

void StoreItemUI::OnCreate() {
    if (button) button->OnClick().Subscribe([this] { OnClicked.Raise(); });
}

// An empty path or a failed load leaves the image's current sprite in place; a failed load is also
// logged with its reason. Callers pass the raw pointer of an optional reference, hence the null
// test.
void StoreItemUI::ShowPicture(Engine::Image* image, const std::string& path) {
    if (!image || path.empty()) return;
    std::string reason;
    if (Engine::Asset<Engine::Sprite> picture = GetRuntime().GetResources().Load<Engine::Sprite>(path, &reason)) {
        image->SetSprite(std::move(picture));
    } else {
        Engine::Log::Warning("StoreItemUI: no picture \"" + path + "\": " + reason);
    }
}

// Sets both groups, so the result does not depend on which one the template left active.
void StoreItemUI::SetSkin(const ShopSkinConfig& config) {
    if (imageWithTextGroup) imageWithTextGroup->SetActive(true);
    if (onlyImageGroup) onlyImageGroup->SetActive(false);
    if (itemNameText) itemNameText->SetText(config.productName);
    if (healthText) healthText->SetText(std::to_string(config.health));
    if (speedText) speedText->SetText(std::to_string(config.speed));
    ShowPicture(imageContent.Get(), config.sprite);
}

void StoreItemUI::SetCloth(const ShopClothesConfig& config) {
    if (onlyImageGroup) onlyImageGroup->SetActive(true);
    if (imageWithTextGroup) imageWithTextGroup->SetActive(false);
    if (itemNameText) itemNameText->SetText(config.productName);
    ShowPicture(imageOnlyContent.Get(), config.sprite);
    // Clothes have no price and no lock: they are coming later, and the tile says so.
    if (lockImage) lockImage->Node().SetActive(false);
    if (soonLabel) soonLabel->SetActive(true);
}

void StoreItemUI::SetState(StoreItemState state, const Data::PlayerData& /*playerData*/) {
    storeItemState = state;
    // Any state other than Selected gets idleColor, so leaving Selected is enough to clear the
    // highlight.
    if (selectedImage) selectedImage->SetColor(state == StoreItemState::Selected ? activeColor : idleColor);
}

void StoreItemUI::SetMark(const Data::PlayerData& playerData, int32_t index) {
    if (!lockImage) return;
    const std::vector<int32_t>& open = playerData.openSkins;
    // Ownership is membership in the list, not a comparison with the highest skin: with openSkins
    // {0, 3}, index 3 gets the check and index 1 the lock.
    const bool owned = std::find(open.begin(), open.end(), index) != open.end();
    lockImage->SetSprite(owned ? checkMark : lockMark);
}

}  // namespace OrvekGames::Store
