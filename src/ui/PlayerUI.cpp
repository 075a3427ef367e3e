/*
 * Writes the profile's numbers into the HUD and controls the start hint. SetData redraws
 * everything at once and hands the coins to ShowCoins, which remembers the last amount so that a
 * gain can count up.
 */
#include "ui/PlayerUI.h"

#include <cmath>
#include <string>

#include "data/PlayerData.h"
#include "platform/reflect/TypeRegistry.h"
#include "ui/AnimationTextUI.h"
#include "ui/HandInfinity.h"

namespace OrvekGames::UI {

JELLY_COMPONENT(PlayerUI, "PlayerUI");

void PlayerUI::DescribeFields(Engine::TypeBuilder<PlayerUI>& t) {
    t.Field("heart", &PlayerUI::heart)
        .Field("heartText", &PlayerUI::heartText)
        .Field("mineText", &PlayerUI::mineText)
        .Field("starText", &PlayerUI::starText)
        .Field("coinText", &PlayerUI::coinText)
        .Field("infinityHand", &PlayerUI::infinityHand)
        .Field("helthGroup", &PlayerUI::helthGroup)
        .Field("mineGroup", &PlayerUI::mineGroup)
        .Field("starGroup", &PlayerUI::starGroup)
        .Field("coinsGroup", &PlayerUI::coinsGroup)
        .Field("hintText", &PlayerUI::hintText);
}

void PlayerUI::SetData(const Data::PlayerData& playerData, int32_t stars, float maxHealt) {
    // A maximum of 0 or less gives an empty heart instead of a division by zero.
    if (heart) heart->SetFillAmount(maxHealt > 0.0f ? playerData.healt / maxHealt : 0.0f);
    // std::lround rounds halves away from zero: 2.5 health shows as 3.
    if (heartText) heartText->SetText(std::to_string(std::lround(playerData.healt)));
    if (mineText) mineText->SetText(std::to_string(playerData.mines));
    if (starText) starText->SetText(std::to_string(stars));
    ShowCoins(playerData.coins);
}

void PlayerUI::ShowCoins(int32_t coins) {
    if (!coinText) return;
    // The first amount is written plainly, having nothing to count from. After that 10 to 25
    // counts up, while 25 to 5 is set at once.
    if (coinsShown && coins > shownCoins) {
        AnimationTextUI::WriteValue(*coinText, "", "", shownCoins, coins, kCoinCountTime);
    } else {
        coinText->SetText(std::to_string(coins));
    }
    coinsShown = true;
    // Holds the target, not the number on screen, so a gain during a count starts from the
    // previous target.
    shownCoins = coins;
}

void PlayerUI::ShowInfinityHand(bool show) {
    if (infinityHand) infinityHand->SetActive(show);
}

// An empty line keeps the text already there, but the drag is passed on regardless; a zero drag
// stops the hand's sliding.
void PlayerUI::SetHint(const std::string& line, Engine::Vec2 screenDrag) {
    if (!line.empty() && hintText) hintText->SetText(line);
    if (HandInfinity* hand = infinityHand ? infinityHand->GetComponent<HandInfinity>() : nullptr) hand->Slide(screenDrag);
}

void PlayerUI::ShowOnlyCoins(bool show) {
    if (helthGroup) helthGroup->SetActive(!show);
    if (mineGroup) mineGroup->SetActive(!show);
}

}  // namespace OrvekGames::UI
