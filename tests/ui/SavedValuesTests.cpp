// Saved values in the real game scene, as the player meets them: a damaged save's repairs in the HUD,
// the settings panel and the leaderboard, and the largest coin total in its badge.

#include <gtest/gtest.h>

#include "UiTestSupport.h"

#include <regex>
#include <string>

#include "leaderboard/LeaderboardUI.h"
#include "platform/storage/PrefStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEventSystem.h"
#include "ui/PlayerUI.h"
#include "ui/SettingUI.h"
#include "ui/StartUI.h"

namespace {

class SavedValues : public UiTest::GameSceneFixture {
protected:
    OrvekGames::UI::GloobMainUI* Reload() {
        scene.RequestReload();
        Frames(2);
        return scene.FindComponentOfType<OrvekGames::UI::GloobMainUI>(true);
    }
};

TEST_F(SavedValues, CoinsBelowZeroShowAsNone) {
    runtime.Prefs().SetString("PlayerData", R"({"coins":-5,"stars":[3]})");
    Boot();
    ASSERT_TRUE(ui->playerUI && ui->playerUI->coinText);
    EXPECT_EQ(ui->playerUI->coinText->GetText(), "0");
}

TEST_F(SavedValues, AnEmptySettingsRecordGetsANameThatStaysAcrossStarts) {
    runtime.Prefs().SetString("SettingsKey", "{}");
    Boot();
    const std::string name = ui->startUI->settingsUI->niknameInputField->GetText();
    EXPECT_TRUE(std::regex_match(name, std::regex("Player1[0-9]{4}"))) << name;
    OrvekGames::UI::GloobMainUI* again = Reload();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->startUI->settingsUI->niknameInputField->GetText(), name);
}

// Defaults standing in for a damaged profile used to overwrite the score of the last showing.
TEST_F(SavedValues, TheLeaderboardKeepsTheLastScoreWhenTheProfileIsDamaged) {
    runtime.Prefs().SetString("CountryName", "France");
    runtime.Prefs().SetString("PlayerData", R"({"coins":0,"stars":[3,)");
    runtime.Prefs().SetInt("OldScore", 7);
    Boot();
    ui->startUI->leaderboardButton->Press();
    Frames(1);
    ASSERT_TRUE(ui->leaderboardUI->Node().ActiveInHierarchy());
    EXPECT_EQ(runtime.Prefs().GetInt("OldScore", 0), 7);
}

// The badge cut a ten-digit total at the screen's edge; from about seven digits the text left it.
TEST_F(SavedValues, TheCoinBadgeFitsTheLargestTotal) {
    runtime.Prefs().SetString("PlayerData", R"({"coins":2147483647})");
    Boot();
    Engine::Text& coins = *ui->playerUI->coinText;
    Engine::UiEventSystem::For(scene).UpdateLayout();
    EXPECT_EQ(coins.ShownText(), "2147483647") << "shrunk, not cut";
    EXPECT_LT(coins.ShownFontSize(), coins.GetFontSize());
    EXPECT_LE(coins.PreferredSize().x, coins.Node().GetComponent<Engine::RectTransform>()->Rect().width) << "inside the badge";
}

}  // namespace
