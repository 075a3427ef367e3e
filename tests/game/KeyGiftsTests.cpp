// Key gifts: the weighted draw, its log lines and the coin gift.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "config/KeyCoinItem.h"
#include "config/KeyGiftDraw.h"
#include "data/PlayerData.h"
#include "platform/device/LogCapture.h"
#include "platform/device/Random.h"
#include "platform/reflect/Resources.h"

using namespace OrvekGames::Keys;

namespace {

// The quantity is the gift's weight in the draw, not a number of coins.
KeyCoinItem CoinGift(int quantity, int coins) {
    KeyCoinItem gift;
    gift.quantity = quantity;
    gift.coins = coins;
    return gift;
}

// Keeps just the text in the order logged, without levels, so a test can compare the whole log at
// once.
std::vector<std::string> LinesOf(const Engine::LogCapture& log) {
    std::vector<std::string> lines;
    for (const Engine::LogLine& line : log.Lines()) lines.push_back(line.text);
    return lines;
}

TEST(KeyGiftDraw, EachGiftIsDrawnInProportionToItsWeight) {
    Engine::LogCapture log;
    // A fixed seed makes the draws repeatable, so this statistical check gives the same result on
    // each run.
    Engine::Random random(20240305);
    const KeyCoinItem rare = CoinGift(1, 10);
    const KeyCoinItem common = CoinGift(3, 20);
    const std::vector<const KeyGiftItem*> items{&rare, &common};
    constexpr int kDraws = 8000;
    int rareDraws = 0;
    int commonDraws = 0;
    for (int i = 0; i < kDraws; ++i) {
        const KeyGiftItem* drawn = KeyGiftDraw::GetRandomKeyGiftItem(items, KeyGiftData{}, random);
        // The draw returns the address of one of the listed gifts, so comparing pointers tells
        // them apart.
        rareDraws += drawn == &rare ? 1 : 0;
        commonDraws += drawn == &common ? 1 : 0;
    }
    // Holds only if no draw returned null.
    EXPECT_EQ(rareDraws + commonDraws, kDraws);
    // Weight 1 out of 1 + 3 is a quarter. Over 8000 draws the share strays by about 0.005, so 0.02
    // leaves around four standard deviations.
    EXPECT_NEAR(static_cast<double>(rareDraws) / kDraws, 0.25, 0.02);
}

TEST(KeyGiftDraw, LogsEveryGiftInListOrderBeforeDrawing) {
    Engine::LogCapture log;
    Engine::Random random(7);
    const KeyCoinItem first = CoinGift(1, 10);
    const KeyCoinItem second = CoinGift(3, 20);
    const KeyCoinItem never = CoinGift(0, 30);
    KeyGiftDraw::GetRandomKeyGiftItem(std::vector<const KeyGiftItem*>{&first, &second, &never}, KeyGiftData{},
                                      random);
    // Comparing the full log also proves that nothing else was written. The gift with weight 0 is
    // listed although it cannot be drawn.
    EXPECT_EQ(LinesOf(log), (std::vector<std::string>{"KeyGift OrvekGames.Keys.KeyCoinItem quantity 1",
                                                      "KeyGift OrvekGames.Keys.KeyCoinItem quantity 3",
                                                      "KeyGift OrvekGames.Keys.KeyCoinItem quantity 0"}));
}

TEST(KeyGiftDraw, GiftsWithoutWeightAreNeverDrawn) {
    Engine::LogCapture log;
    Engine::Random random(11);
    const KeyCoinItem zero = CoinGift(0, 10);
    // A negative weight has to count as none: added as it is, it would make the total 0 - 4 + 2 =
    // -2 and leave the valid gift with no proper share.
    const KeyCoinItem negative = CoinGift(-4, 10);
    const KeyCoinItem only = CoinGift(2, 10);
    // The null entry shows that the draw skips gaps in the list instead of following them.
    const std::vector<const KeyGiftItem*> items{&zero, &negative, &only, nullptr};
    for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(KeyGiftDraw::GetRandomKeyGiftItem(items, KeyGiftData{}, random), &only);
    }
}

TEST(KeyGiftDraw, NothingToDrawGivesNoGiftAndAWarning) {
    struct Case {
        const char* what;
        std::vector<int> weights;
    };
    for (const Case& c : {Case{"empty list", {}}, Case{"all weights 0 or less", {0, -1, 0}}}) {
        // A new capture for each case, so the warning from the first cannot satisfy the check for
        // the second.
        Engine::LogCapture log;
        Engine::Random random(3);
        std::vector<KeyCoinItem> gifts;
        for (int w : c.weights) gifts.push_back(CoinGift(w, 5));
        std::vector<const KeyGiftItem*> items;
        // Addresses are taken once the vector is complete; a push_back after this could move the
        // gifts and leave the pointers dangling.
        for (const KeyCoinItem& g : gifts) items.push_back(&g);
        EXPECT_EQ(KeyGiftDraw::GetRandomKeyGiftItem(items, KeyGiftData{}, random), nullptr) << c.what;
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "nothing to draw")) << c.what;
    }
}

TEST(KeyGiftDraw, DrawsFromAListOfAssets) {
    Engine::LogCapture log;
    Engine::Random random(5);
    auto gift = std::make_shared<KeyCoinItem>(CoinGift(4, 40));
    // The first asset is empty and has to be passed over. The result is a plain pointer into the
    // shared gift, so the gift must outlive its use.
    const std::vector<Engine::Asset<KeyCoinItem>> items{Engine::Asset<KeyCoinItem>(), {gift, "Keys/Coins40"}};
    EXPECT_EQ(KeyGiftDraw::GetRandomKeyGiftItem(items, KeyGiftData{}, random), gift.get());
}

TEST(KeyCoinItem, AddsItsCoinsToTheProfileWithoutAnnouncingIt) {
    OrvekGames::Data::PlayerData profile;
    profile.coins = 500;
    int announced = 0;
    // Counts update events, to show that the gift changes the profile silently and leaves
    // announcing to its caller.
    profile.OnPlayerDataUpdated.Subscribe([&](OrvekGames::Data::PlayerData&, bool) { ++announced; });
    KeyCoinItem gift = CoinGift(1, 250);
    gift.coinIcon = "Sprites/Coin";
    KeyItemOut shown;
    // Grants and describes in one call: the coins go from 500 to 750, and the output receives the
    // amount as text and the icon path.
    EXPECT_TRUE(gift.OnGetItem(KeyGiftData{&profile, nullptr}, shown));
    EXPECT_EQ(profile.coins, 750);
    EXPECT_EQ(shown.text, "250");
    EXPECT_EQ(shown.icon, "Sprites/Coin");
    EXPECT_EQ(announced, 0);
    EXPECT_EQ(gift.GetQuantity(KeyGiftData{&profile, nullptr}), 1);
}

TEST(KeyCoinItem, WithoutAProfileNothingIsGranted) {
    Engine::LogCapture log;
    const KeyCoinItem gift = CoinGift(1, 250);
    KeyItemOut shown;
    // A default KeyGiftData has no profile; the call then reports failure and logs an error
    // instead of adding coins.
    EXPECT_FALSE(gift.OnGetItem(KeyGiftData{}, shown));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "KeyCoinItem"));
}

TEST(KeyCoinItem, LoadsAsAConfigAsset) {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "jelly-keys-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, which is why the string must be writable;
    // afterwards pattern holds the name of the new directory.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    fs::create_directories(fs::path(pattern) / "Keys");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // Resources reads it.
    std::ofstream(fs::path(pattern) / "Keys" / "Coins150.json") << R"({"type":"KeyCoinItem","quantity":3,"coins":150})";
    Engine::Resources resources(pattern);
    // The path is relative to the root given above and leaves out the .json ending.
    Engine::Asset<KeyCoinItem> gift = resources.Load<KeyCoinItem>("Keys/Coins150");
    ASSERT_TRUE(gift);
    EXPECT_EQ(gift->quantity, 3);
    EXPECT_EQ(gift->coins, 150);
    std::error_code error;
    // The overload with an error code does not throw, so a failed clean-up cannot fail the test.
    fs::remove_all(pattern, error);
}

}  // namespace
