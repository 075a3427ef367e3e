// The skin store from its screen file, with the real character model on it: the first opening, the
// preview and what back keeps, buying at and below the price, a second opening, the clothes tab; then in
// the game scene, where a purchase dresses the character in the room and reaches the save.

#include <gtest/gtest.h>

#include "UiTestSupport.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/IGamePlayManager.h"
#include "data/PlayerData.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/ViewportCamera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/storage/PrefStore.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiEventSystem.h"
#include "player/JellyManager.h"
#include "player/PlayerManager.h"
#include "store/StoreClothContentUI.h"
#include "store/StoreUI.h"
#include "ui/GloobMainUI.h"

namespace {

using OrvekGames::Store::StoreItemState;
using OrvekGames::Store::StoreItemUI;
using OrvekGames::Store::StoreUI;

using UiTest::HeadlessOptions;

// Drives the skin store against a hand-filled profile and then in the booted game. In the
// StoreScreen tests a tile press changes the selection and the preview model, the buy button
// changes the profile, and back decides which skin stays; the helpers read tiles, button and model
// so that each step can be checked. The profile has to be filled before OpenStore. StoreInTheGame
// follows one purchase through the HUD, the character in the room and the saved text.
class StoreScreen : public ::testing::Test {
protected:
    StoreScreen() : runtime(HeadlessOptions()), scene(runtime.GetScene()) {}

    void SetUp() override {
        ASSERT_TRUE(scene.Load("Screens/Store"));
        runtime.Frame(1.0 / 60.0);
        store = scene.FindComponentOfType<StoreUI>(true);
        ASSERT_NE(store, nullptr);
        // The store reports the back press and the subscriber closes it, so this handler does the
        // closing and also counts the presses.
        store->OnBack.Subscribe([this] {
            ++backs;
            store->Close();
        });
        // Keeps only the save flag of each update, so the list shows both how many updates came
        // and whether each asked for a save.
        profile.OnPlayerDataUpdated.Subscribe([this](OrvekGames::Data::PlayerData&, bool save) { updates.push_back(save); });
    }

    // As the facade opens it.
    void OpenStore() {
        // Init hands over the profile before anything is shown; Show then picks tab 0 with the
        // profile's current skin.
        store->Init(profile);
        store->Open();
        store->Show(0, profile.skinNumber);
        runtime.Frame(1.0 / 60.0);
    }
    const std::vector<Engine::Ref<StoreItemUI>>& Tiles() const { return *store->storeSkinContentUI->GetStoreItemUIs(); }
    StoreItemUI& Tile(int index) const { return *Tiles().at(static_cast<size_t>(index)); }
    OrvekGames::Store::StoreBuyBtn& Buy() const { return *store->storeSkinContentUI->buyBtn; }
    OrvekGames::Player::PlayerManager& Model() const { return *store->playerManager; }
    // Reads the store's own config, so it works before OpenStore and the tests need no fixed
    // prices. The index is not checked and must be a listed skin.
    int32_t Price(int index) const { return store->storeConfig->GetShopSkins()[static_cast<size_t>(index)].price; }
    // Returns every selected tile, so comparing with a list of one also proves that no second tile
    // stayed selected.
    std::vector<int> SelectedTiles() const {
        std::vector<int> out;
        for (size_t i = 0; i < Tiles().size(); ++i) {
            if (Tiles()[i]->GetState() == StoreItemState::Selected) out.push_back(static_cast<int>(i));
        }
        return out;
    }
    // The lock image doubles as the owned mark, so the test is whether it currently holds the
    // tile's check-mark sprite. This is about ownership, not about the tile's state.
    bool ShowsCheck(int index) const {
        return Tile(index).lockImage->GetSprite().Get() == Tile(index).checkMark.Get();
    }

    Engine::Runtime runtime;
    Engine::Scene& scene;
    StoreUI* store = nullptr;
    OrvekGames::Data::PlayerData profile;
    int backs = 0;
    std::vector<bool> updates;
};

TEST_F(StoreScreen, TheFirstOpeningChoosesTheCurrentSkinAndDressesTheModel) {
    // Skin 1 is left out on purpose: it lies below the current number and so starts unlocked, yet
    // it gets no check mark because it is not owned.
    profile.openSkins = {0, 2};
    profile.skinNumber = 2;
    OpenStore();
    ASSERT_EQ(Tiles().size(), store->storeConfig->GetShopSkins().size());
    EXPECT_EQ(SelectedTiles(), std::vector<int>{2});
    EXPECT_EQ(Tile(3).GetState(), StoreItemState::Locked);
    EXPECT_EQ(Tile(1).GetState(), StoreItemState::Unlocked) << "skins up to the current number start unlocked";
    EXPECT_EQ(store->storeSkinContentUI->healthStats->GetText(),
              std::to_string(store->storeConfig->GetShopSkins()[2].health));
    EXPECT_EQ(Buy().btnText->GetText(), "UNLOCKED");
    // An owned skin leaves nothing to buy, so the button is disabled.
    EXPECT_FALSE(Buy().button->IsInteractable());
    EXPECT_TRUE(ShowsCheck(0));
    EXPECT_TRUE(ShowsCheck(2));
    EXPECT_FALSE(ShowsCheck(1));
    EXPECT_EQ(Tile(2).itemNameText->GetText(), "Lemon Fox");

    // The model: the current skin, no arms, no hair, held still.
    EXPECT_EQ(Model().GetSkinNumber(), 2);
    EXPECT_TRUE(Model().playerSkins[2].bodySkin->ActiveSelf());
    EXPECT_FALSE(Model().playerSkins[0].bodySkin->ActiveSelf());
    for (auto* arm : Model().Node().GetComponentsInChildren<OrvekGames::Player::JellyManager>(true)) {
        EXPECT_FALSE(arm->Node().ActiveSelf());
    }
    for (const auto& hair : Model().hairs) EXPECT_FALSE(hair->Node().ActiveSelf());
    // Kinematic bodies are not moved by gravity. The sixty frames that follow, one second, check
    // the same thing by position.
    for (auto* body : Model().Node().GetComponentsInChildren<Engine::RigidBody>(true)) EXPECT_TRUE(body->IsKinematic());
    const Engine::Vec3 before = Model().Node().GetComponentInChildren<Engine::RigidBody>()->Node().Position();
    for (int i = 0; i < 60; ++i) runtime.Frame(1.0 / 60.0);
    const Engine::Vec3 after = Model().Node().GetComponentInChildren<Engine::RigidBody>()->Node().Position();
    EXPECT_LT(std::abs(after.y - before.y), 1.0f) << "the model stands; it does not fall";
}

TEST_F(StoreScreen, ALockedSkinIsPreviewedAndBackPutsTheCurrentSkinBack) {
    OpenStore();
    // Skin 4 is not in the profile's list. Pressing its tile dresses the model but does not touch
    // ownership.
    Tile(4).button->Press();
    EXPECT_EQ(Model().GetSkinNumber(), 4);
    EXPECT_EQ(SelectedTiles(), std::vector<int>{4});
    EXPECT_EQ(Buy().btnText->GetText(), "UNLOCK");
    // Back drops the preview: the profile still says skin 0 and the model returns to it.
    store->backBtn->Press();
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(profile.skinNumber, 0);
    EXPECT_EQ(Model().GetSkinNumber(), 0);
}

TEST_F(StoreScreen, AnOwnedSkinChosenBecomesTheCurrentSkinOnBack) {
    profile.openSkins = {0, 3};
    OpenStore();
    // The same steps as with a locked skin, but owning skin 3 makes back keep it in the profile.
    Tile(3).button->Press();
    store->backBtn->Press();
    EXPECT_EQ(profile.skinNumber, 3);
    EXPECT_EQ(Model().GetSkinNumber(), 3);
}

struct BuyCase {
    const char* name;
    int32_t coinsOverPrice;  // the profile's coins minus the skin's price
    bool bought;
};

class StoreBuying : public StoreScreen, public ::testing::WithParamInterface<BuyCase> {};

TEST_P(StoreBuying, AtThePriceTheSkinIsBoughtAndBelowItNothingHappens) {
    constexpr int kSkin = 2;
    // Built from the listed price, so the cases hold whatever the skin costs: OneTooFew starts
    // with exactly one coin less than the price.
    profile.coins = Price(kSkin) + GetParam().coinsOverPrice;
    // Copied now, because a purchase lowers the profile's own count.
    const int32_t coins = profile.coins;
    OpenStore();
    Tile(kSkin).button->Press();
    EXPECT_EQ(Buy().btnText->GetText(), "UNLOCK");
    EXPECT_EQ(Buy().priceText->GetText(), std::to_string(Price(kSkin)));
    EXPECT_TRUE(Buy().priceImage->Node().ActiveSelf());
    EXPECT_EQ(Buy().button->IsInteractable(), GetParam().bought);
    EXPECT_EQ(Buy().btnImage->GetColor(), GetParam().bought ? Buy().buyColor : Buy().dontBuyColor);
    // Pressed in the unaffordable case too, to show that a disabled button changes nothing.
    Buy().button->Press();
    if (GetParam().bought) {
        EXPECT_EQ(profile.coins, coins - Price(kSkin));
        // The starting skin 0 stays owned and the new one is added after it.
        EXPECT_EQ(profile.openSkins, (std::vector<int32_t>{0, kSkin}));
        EXPECT_EQ(profile.skinNumber, kSkin);
        EXPECT_TRUE(ShowsCheck(kSkin));
        EXPECT_EQ(Buy().btnText->GetText(), "UNLOCKED");
        EXPECT_FALSE(Buy().priceImage->Node().ActiveSelf());
        EXPECT_FALSE(Buy().button->IsInteractable());
        // One entry only: a second notification for the same purchase would also fail here.
        EXPECT_EQ(updates, std::vector<bool>{true}) << "the HUD hears of the purchase";
    } else {
        EXPECT_EQ(profile.coins, coins);
        EXPECT_EQ(profile.openSkins, std::vector<int32_t>{0});
        EXPECT_EQ(profile.skinNumber, 0);
        EXPECT_FALSE(ShowsCheck(kSkin));
        EXPECT_TRUE(updates.empty());
    }
    store->backBtn->Press();
    // Back keeps a skin that was just bought and undoes a mere preview.
    EXPECT_EQ(Model().GetSkinNumber(), GetParam().bought ? kSkin : 0);
}

// The limit is inclusive: coins equal to the price are enough, and one less is not.
INSTANTIATE_TEST_SUITE_P(Coins, StoreBuying,
                         ::testing::Values(BuyCase{"ExactlyEnough", 0, true}, BuyCase{"OneTooFew", -1, false},
                                           BuyCase{"Plenty", 5000, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreScreen, ASecondOpeningShowsTheTilesAsTheyWereLeft) {
    profile.openSkins = {0, 1};
    OpenStore();
    // Skin 5 is not owned, so back returns the model to skin 0 while the tile keeps its selection.
    Tile(5).button->Press();
    store->backBtn->Press();
    const size_t tiles = store->storeSkinContentUI->itemsContent->Children().size();
    OpenStore();
    EXPECT_EQ(store->storeSkinContentUI->itemsContent->Children().size(), tiles) << "no second set of tiles";
    EXPECT_EQ(SelectedTiles(), std::vector<int>{5}) << "the current skin is not chosen again";
    EXPECT_EQ(Model().GetSkinNumber(), 0) << "but the model wears the current skin";
    // Choosing another tile must clear the selection carried over from the first opening, or the
    // list would hold both 1 and 5.
    Tile(1).button->Press();
    EXPECT_EQ(SelectedTiles(), std::vector<int>{1});
}

TEST_F(StoreScreen, ClothesAreOnlyHighlightedAndSayTheyAreComingLater) {
    OpenStore();
    auto& clothesTab = store->storeTabs.at(1);
    clothesTab.tabButtonUI->button->Press();
    EXPECT_FALSE(store->storeSkinContentUI->Node().ActiveSelf());
    // The tab holds a general content reference; the cast gives null if it is not the clothes
    // page, which is checked before use.
    auto* clothes = dynamic_cast<OrvekGames::Store::StoreClothContentUI*>(clothesTab.storeContentUI.Get());
    ASSERT_NE(clothes, nullptr);
    ASSERT_TRUE(clothes->Node().ActiveSelf());
    // This image marks a tab that is not chosen, so it is off on the clothes tab and on for the
    // skins.
    EXPECT_FALSE(clothesTab.tabButtonUI->noActiveImage->Node().ActiveSelf());
    EXPECT_TRUE(store->storeTabs[0].tabButtonUI->noActiveImage->Node().ActiveSelf());
    const auto& tiles = *clothes->GetClothItems();
    ASSERT_EQ(tiles.size(), store->storeConfig->GetShopCloth().size());
    for (const auto& tile : tiles) {
        EXPECT_EQ(tile->GetState(), StoreItemState::Locked);
        EXPECT_TRUE(tile->onlyImageGroup->ActiveSelf());
        EXPECT_FALSE(tile->imageWithTextGroup->ActiveSelf());
        EXPECT_TRUE(tile->soonLabel->ActiveSelf()) << "a cloth says it is coming later";
        EXPECT_FALSE(tile->lockImage->Node().ActiveSelf()) << "and shows no lock it could be bought out of";
    }
    EXPECT_FALSE(Buy().Node().ActiveSelf()) << "no buy button under the clothes";
    // Pressing two tiles in turn shows that the highlight moves: the first falls back to Unlocked,
    // not Locked, when the second is selected.
    tiles[1]->button->Press();
    tiles[3]->button->Press();
    EXPECT_EQ(tiles[1]->GetState(), StoreItemState::Unlocked);
    EXPECT_EQ(tiles[3]->GetState(), StoreItemState::Selected);
    // Highlighting a cloth leaves the profile and the model as they were.
    EXPECT_EQ(profile.skinNumber, 0);
    EXPECT_EQ(profile.coins, 0);
    EXPECT_EQ(Model().GetSkinNumber(), 0);
    store->storeTabs[0].tabButtonUI->button->Press();
    EXPECT_TRUE(store->storeSkinContentUI->Node().ActiveSelf());
    EXPECT_FALSE(clothes->Node().ActiveSelf());
    EXPECT_TRUE(Buy().Node().ActiveSelf()) << "the skins bring their buy button back";
    EXPECT_TRUE(Tile(0).lockImage->Node().ActiveSelf()) << "skins keep their marks";
}

TEST_F(StoreScreen, ThePreviewCameraNeverTakesOverTheRoom) {
    OpenStore();
    auto* view = scene.FindComponentOfType<Engine::ViewportCamera>();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->camera);
    Engine::SceneNode& room = scene.CreateNode("RoomCamera");
    auto& roomCamera = room.AddComponent<Engine::Camera>();
    // The preview camera is already in the scene when this one is added, so being found as the
    // main camera shows that the preview does not claim that role.
    EXPECT_EQ(Engine::Camera::Main(scene), &roomCamera);
    // The preview's pixel area follows its place on the screen, so the layout must be current
    // before it is read.
    Engine::UiEventSystem::For(scene).UpdateLayout();
    int x, y, width, height;
    view->PixelRect(x, y, width, height);
    const Engine::UiRect area = view->Node().GetComponent<Engine::RectTransform>()->ScreenRect();
    EXPECT_GT(width, 0);
    EXPECT_GT(height, 0);
    // The camera's pixels must stay between the left and right edges of its frame in the layout.
    EXPECT_GE(static_cast<float>(x), area.XMin());
    EXPECT_LE(static_cast<float>(x + width), area.XMax());
    // The model stands in front of the preview camera, inside its view.
    const Engine::Vec3 onScreen =
        view->camera->WorldToScreenPoint(Model().Node().Position(), static_cast<float>(width), static_cast<float>(height));
    // Here z is the depth from the camera, so a value beyond the near clip means the model is in
    // front and not cut away. Across, it may be off centre by a tenth of the width: at 400 pixels,
    // from 160 to 240.
    EXPECT_GT(onScreen.z, view->camera->NearClip());
    EXPECT_NEAR(onScreen.x, width / 2.0f, width * 0.1f);
}

// --- in the game scene

class StoreInTheGame : public UiTest::GameSceneFixture {
protected:
    // Hides the fixture's Boot to add the store check. A fatal failure in the inner call only
    // leaves that call, so it is tested for before ui is used.
    void Boot() {
        GameSceneFixture::Boot();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(ui->storeUI);
    }
    StoreUI& Store() { return *static_cast<StoreUI*>(ui->storeUI.Get()); }
};

TEST_F(StoreInTheGame, ABoughtSkinDressesTheCharacterInTheRoomAndIsSaved) {
    // The save names no owned skins, yet the list ends as [0,2], so skin 0 is owned from the
    // start. Going from 800 coins to 50 means that the skin costs 750.
    runtime.Prefs().SetString("PlayerData", R"({"coins":800,"stars":[]})");
    Boot();
    ASSERT_TRUE(ui->startUI->storeButton->IsInteractable());
    Tap(*ui->startUI->storeButton);
    ASSERT_TRUE(Store().Node().ActiveInHierarchy());
    EXPECT_FALSE(ui->startUI->Node().ActiveInHierarchy());
    EXPECT_TRUE(ui->playerUI->coinsGroup->ActiveInHierarchy()) << "the coins stay in sight";
    Tap(*Store().storeSkinContentUI->GetStoreItemUIs()->at(2));
    EXPECT_EQ(Store().playerManager->GetSkinNumber(), 2);
    Tap(*Store().storeSkinContentUI->buyBtn);
    EXPECT_EQ(ui->playerUI->coinText->GetText(), "50") << "the HUD shows the coins left";
    Tap(*Store().backBtn);
    EXPECT_FALSE(Store().Node().ActiveInHierarchy());
    EXPECT_TRUE(ui->startUI->Node().ActiveInHierarchy());

    auto* referee = scene.FindComponentOfType<OrvekGames::GamePlay::IGamePlayManager>();
    ASSERT_NE(referee, nullptr);
    OrvekGames::Player::PlayerManager* player = referee->GetPlayerManager();
    ASSERT_NE(player, nullptr);
    // The store's model and the character in the room are separate objects, so the checks below
    // show that the purchase reached the room and not only the preview.
    EXPECT_NE(player, Store().playerManager.Get());
    EXPECT_EQ(player->GetSkinNumber(), 2);
    EXPECT_TRUE(player->playerSkins[2].bodySkin->ActiveInHierarchy());
    const std::string saved = runtime.Prefs().GetString("PlayerData");
    // The comma after the number is part of the search, so 50 cannot match the start of a longer
    // number such as 500.
    EXPECT_NE(saved.find("\"coins\":50,"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\"skinNumber\":2,"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\"openSkins\":[0,2]"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\"healt\":4.0"), std::string::npos) << "the fox's health: " << saved;
}

}  // namespace
