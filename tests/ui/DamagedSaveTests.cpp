// A damaged save in the real game scene, as the player meets it: what the HUD, the settings panel and
// the leaderboard show, and what is written back.

#include <gtest/gtest.h>

#include "UiTestSupport.h"

#include <regex>
#include <string>

#include "leaderboard/LeaderboardUI.h"
#include "platform/storage/PrefStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "ui/PlayerUI.h"
#include "ui/SettingUI.h"
#include "ui/StartUI.h"

namespace {

class DamagedSave : public UiTest::GameSceneFixture {
protected:
    OrvekGames::UI::GloobMainUI* Reload() {
        scene.RequestReload();
        Frames(2);
        return scene.FindComponentOfType<OrvekGames::UI::GloobMainUI>(true);
    }
};

TEST_F(DamagedSave, CoinsBelowZeroShowAsNone) {
    runtime.Prefs().SetString("PlayerData", R"({"coins":-5,"stars":[3]})");
    Boot();
    ASSERT_TRUE(ui->playerUI && ui->playerUI->coinText);
    EXPECT_EQ(ui->playerUI->coinText->GetText(), "0");
}

TEST_F(DamagedSave, AnEmptySettingsRecordGetsANameThatStaysAcrossStarts) {
    runtime.Prefs().SetString("SettingsKey", "{}");
    Boot();
    const std::string name = ui->startUI->settingsUI->niknameInputField->GetText();
    EXPECT_TRUE(std::regex_match(name, std::regex("Player1[0-9]{4}"))) << name;
    OrvekGames::UI::GloobMainUI* again = Reload();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->startUI->settingsUI->niknameInputField->GetText(), name);
}

// Defaults standing in for a damaged profile used to overwrite the score of the last showing.
TEST_F(DamagedSave, TheLeaderboardKeepsTheLastScoreWhenTheProfileIsDamaged) {
    runtime.Prefs().SetString("CountryName", "France");
    runtime.Prefs().SetString("PlayerData", R"({"coins":0,"stars":[3,)");
    runtime.Prefs().SetInt("OldScore", 7);
    Boot();
    ui->startUI->leaderboardButton->Press();
    Frames(1);
    ASSERT_TRUE(ui->leaderboardUI->Node().ActiveInHierarchy());
    EXPECT_EQ(runtime.Prefs().GetInt("OldScore", 0), 7);
}

}  // namespace
