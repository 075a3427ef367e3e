/*
 * Tests the game configuration in two ways: hand-built GameConfig and UserConfig objects show what
 * is returned when data is missing, and the configuration loaded from the built content folder is
 * held to rules the game needs. The second group shares a fixture that loads the asset while it is
 * being constructed. Its tests therefore assert the handle first and stop there if the load
 * failed, since later lines go through it.
 */
#include <gtest/gtest.h>

#include <string>

#include "config/GameConfig.h"
#include "config/UserConfig.h"
#include "core/GameManager.h"
#include "core/RoomSession.h"
#include "platform/reflect/Resources.h"

namespace OrvekGames {
namespace {

// The index counts from 0: with the table {1, 2}, index 1 gives 2 and index 2, one past the end,
// gives 3.
TEST(GameConfigTest, StarsOfRoomsPastTheTableAreThree) {
    GameConfig config;
    EXPECT_EQ(config.GetStars(0), 3) << "empty table";
    config.stars = {1, 2};
    EXPECT_EQ(config.GetStars(0), 1);
    EXPECT_EQ(config.GetStars(1), 2);
    EXPECT_EQ(config.GetStars(2), 3);
    EXPECT_EQ(config.GetStars(50), 3);
}

// No sub-asset is assigned here, yet the getters can still be chained without a check for null.
TEST(GameConfigTest, MissingSubAssetsReadAsTheirDefaults) {
    GameConfig config;
    EXPECT_EQ(config.GetPlayerProfileConfig().GetStartCoins(), 0);
    EXPECT_EQ(config.GetGamePlayConfig().GetCoinsForLevelPass(), 0);
    EXPECT_TRUE(config.GetStoreConfig().GetShopSkins().empty());
    EXPECT_EQ(config.GetSettingsConfig().GetPrivacyPolicyURL(), "");
    EXPECT_EQ(config.GetUserConfig().GetFlag("France"), "");
}

// The part after the slash is the flag's name, so two entries are called Germany and the one
// listed first is returned.
TEST(UserConfigTest, FlagsMatchTheirNameExactlyAndTheFirstOfTwinsWins) {
    UserConfig config;
    config.defFlag = "Flags/Default";
    config.flags = {"Flags/United States", "Flags/Germany", "Other/Germany", "France"};
    EXPECT_EQ(config.GetFlag("Germany"), "Flags/Germany");
    EXPECT_EQ(config.GetFlag("France"), "France") << "a bare name is its own flag name";
    EXPECT_EQ(config.GetFlag("germany"), "Flags/Default") << "letter case counts";
    EXPECT_EQ(config.GetFlag("Atlantis"), "Flags/Default");
    EXPECT_EQ(config.GetFlag(""), "Flags/Default");
    EXPECT_TRUE(config.HasFlag("United States"));
    EXPECT_FALSE(config.HasFlag("United"));
}

// The shipped configuration is content, but a few of its properties are rules of the game. It is read
// from the built content folder, where the sounds the configuration names are generated.
class ShippedConfigTest : public ::testing::Test {
protected:
    // Must stay declared above config, whose initializer loads through it.
    Engine::Resources resources{JELLY_ASSETS_DIR};
    Engine::Asset<GameConfig> config = resources.Load<GameConfig>("Configs/GameConfig");
};

TEST_F(ShippedConfigTest, LoadsWithEverySubAsset) {
    ASSERT_TRUE(config);
    EXPECT_TRUE(config->playerProfileConfig);
    EXPECT_TRUE(config->gamePlayConfig);
    EXPECT_TRUE(config->levelConfig);
    EXPECT_TRUE(config->storeConfig);
    EXPECT_TRUE(config->settingsConfig);
    EXPECT_TRUE(config->vibrateConfig);
    EXPECT_TRUE(config->userConfig);
    EXPECT_EQ(config->GetForceLevelNumber(), 0) << "a shipped build plays the rooms in order";
}

// Rooms are numbered from 1. The lower bound is asserted so that an empty range cannot let the
// loop pass without checking a room.
TEST_F(ShippedConfigTest, EveryRoomExistsAndTheStarsTableCoversThem) {
    ASSERT_TRUE(config);
    ASSERT_GE(config->GetMaxLevels(), 1);
    for (int32_t room = 1; room <= config->GetMaxLevels(); ++room) {
        EXPECT_TRUE(resources.Exists(GamePlay::RoomSession::RoomPath(room), ".json")) << GamePlay::RoomSession::RoomPath(room);
    }
    EXPECT_FALSE(resources.Exists(GamePlay::RoomSession::RoomPath(config->GetMaxLevels() + 1), ".json"))
        << "maxLevels should count every room that exists";
    // A table that is too short would go unnoticed in play, because the rooms past its end read as
    // three stars.
    EXPECT_EQ(config->stars.size(), static_cast<size_t>(config->GetMaxLevels()));
}

// The size is asserted before the first and last skins are touched. Prices must rise strictly, so
// two skins at the same price fail.
TEST_F(ShippedConfigTest, SkinsStartFreeAndGetDearer) {
    ASSERT_TRUE(config);
    const auto& skins = config->GetStoreConfig().GetShopSkins();
    ASSERT_GE(skins.size(), 6u);
    EXPECT_EQ(skins[0].price, 0);
    for (size_t i = 0; i < skins.size(); ++i) {
        EXPECT_FALSE(skins[i].productName.empty()) << i;
        EXPECT_GT(skins[i].health, 0) << i;
        EXPECT_GT(skins[i].speed, 0) << i;
        if (i > 0) {
            EXPECT_GT(skins[i].price, skins[i - 1].price) << i;
        }
    }
    EXPECT_GE(skins.back().price, 1000);
    EXPECT_FALSE(config->GetStoreConfig().GetShopCloth().empty());
}

TEST_F(ShippedConfigTest, VibrationsAreShortAndOrdered) {
    ASSERT_TRUE(config);
    const VibrateConfig& vibrate = config->GetVibrateConfig();
    EXPECT_GT(vibrate.lightClicks, 0);
    EXPECT_LT(vibrate.lightClicks, vibrate.defaultClicks);
    EXPECT_LT(vibrate.defaultClicks, vibrate.strongClicks);
    EXPECT_LE(vibrate.strongClicks, 100);
}

// Searching backwards from position 0 can match only at the very start, so a result of 0 means the
// address begins with the prefix.
TEST_F(ShippedConfigTest, ThePrivacyPolicyIsAnHttpsAddressAndTheDefaultCountryHasAFlag) {
    ASSERT_TRUE(config);
    EXPECT_EQ(config->GetSettingsConfig().GetPrivacyPolicyURL().rfind("https://", 0), 0u);
    EXPECT_TRUE(config->GetUserConfig().HasFlag("United States"));
    EXPECT_GT(config->GetPlayerProfileConfig().GetStartCoins(), 0);
    EXPECT_GT(config->GetGamePlayConfig().GetCoinsForLevelPass(), 0);
}

}  // namespace
}  // namespace OrvekGames
