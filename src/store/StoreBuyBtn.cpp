/*
 * Shows one skin's purchase state and passes presses on through OnBuy. Set must be called again
 * after a selection or a purchase, since nothing here watches the profile. The price it stores is
 * what the skin list later deducts when it handles OnBuy.
 */
#include "store/StoreBuyBtn.h"

#include <algorithm>
#include <string>

#include "data/PlayerData.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/SceneNode.h"

namespace OrvekGames::Store {

JELLY_COMPONENT(StoreBuyBtn, "StoreBuyBtn");

void StoreBuyBtn::DescribeFields(Engine::TypeBuilder<StoreBuyBtn>& t) {
    t.Field("button", &StoreBuyBtn::button)
        .Field("btnImage", &StoreBuyBtn::btnImage)
        .Field("priceImage", &StoreBuyBtn::priceImage)
        .Field("btnText", &StoreBuyBtn::btnText)
        .Field("priceText", &StoreBuyBtn::priceText)
        .Field("buyColor", &StoreBuyBtn::buyColor)
        .Field("dontBuyColor", &StoreBuyBtn::dontBuyColor)
        .Field("unlockedColor", &StoreBuyBtn::unlockedColor);
}

void StoreBuyBtn::OnCreate() {
    if (button) button->OnClick().Subscribe([this] { OnBuy.Raise(); });
}

void StoreBuyBtn::Set(const Data::PlayerData& playerData, int32_t skinPrice, int32_t index) {
    const std::vector<int32_t>& open = playerData.openSkins;
    // Ownership is a search for the skin's index as a value in openSkins, not a lookup by
    // position.
    if (std::find(open.begin(), open.end(), index) != open.end()) {
        // The price of the last locked skin shown stays as it was.
        if (btnImage) btnImage->SetColor(unlockedColor);
        if (btnText) btnText->SetText(kUnlocked);
        if (priceImage) priceImage->Node().SetActive(false);
        if (button) button->SetInteractable(false);
        return;
    }
    // Stored before the coins are compared, so GetPrice matches the shown price even when the skin
    // is too dear.
    price = skinPrice;
    // Brings back the tag that an owned skin may have hidden earlier.
    if (priceImage) priceImage->Node().SetActive(true);
    if (priceText) priceText->SetText(std::to_string(skinPrice));
    if (btnText) btnText->SetText(kUnlock);
    // Exact change is enough: 100 coins buy a skin priced 100, while 99 leave the button disabled.
    const bool affordable = playerData.coins >= skinPrice;
    if (button) button->SetInteractable(affordable);
    if (btnImage) btnImage->SetColor(affordable ? buyColor : dontBuyColor);
}

}  // namespace OrvekGames::Store
