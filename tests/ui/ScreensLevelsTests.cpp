// The level-select panel from its screen file: one entry per room with its stars and lock, built afresh
// at every opening, scrolling to the current room; then in the real game scene, where choosing a room
// reloads into it.

#include <gtest/gtest.h>

#include "UiTestSupport.h"

#include <string>
#include <vector>

#include "config/GameConfig.h"
#include "core/GameManager.h"
#include "data/LevelData.h"
#include "data/PlayerData.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/storage/PrefStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEventSystem.h"
#include "ui/GloobMainUI.h"
#include "ui/LevelItemUI.h"
#include "ui/LevelsPanelUI.h"

namespace {

using OrvekGames::UI::LevelItemUI;
using OrvekGames::UI::LevelsPanelUI;

using UiTest::HeadlessOptions;

// Checks the room list first by itself and then inside the running game. The LevelsPanel fixture
// loads just the panel's screen, and its tests fill config and profile by hand before Open hands
// them to Setup, then read the entries back and collect chosen rooms through the handler. The game
// fixtures instead write saved progress before Boot and reach the panel by tapping, so the room
// that loads is the evidence. Entries are replaced at each opening, so a reference to one must not
// be kept across a second Open.
class LevelsPanel : public ::testing::Test {
protected:
    LevelsPanel() : runtime(HeadlessOptions()), scene(runtime.GetScene()) {}

    // A fatal failure here keeps the test body from running, so tests may use panel without a null
    // check.
    void SetUp() override {
        ASSERT_TRUE(scene.Load("Screens/Levels"));
        runtime.Frame(1.0 / 60.0);
        panel = scene.FindComponentOfType<LevelsPanelUI>(true);
        ASSERT_NE(panel, nullptr);
        // The panel's screen is loaded without the game's HUD, so a bare node takes the place of
        // the counters that the panel hides while it is open.
        stats = &scene.CreateNode("Stats");
        panel->statsGroup = stats;
    }

    // Makes `current` the progress and opens the panel with a handler that appends to chosen.
    // Config and profile must be filled before this call, since the entries are built from them.
    // It may be called again to reopen; chosen is not cleared.
    void Open(int32_t current) {
        levelData.number = current;
        panel->Setup(config, levelData, profile, [this](int32_t level) { chosen.push_back(level); });
    }
    void Seconds(float seconds) {
        // The added half rounds to the nearest frame, so 1.2 s gives 72 frames and a product just
        // below a whole number does not lose one.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) runtime.Frame(1.0 / 60.0);
    }
    // Rooms count from 1 and entries from 0, so room 1 is entry 0. A room outside the list throws
    // from at() instead of reading past the end.
    LevelItemUI& Item(int32_t level) { return *panel->GetItems().at(static_cast<size_t>(level - 1)); }
    static int VisibleSlots(const LevelItemUI& item) {
        int shown = 0;
        for (const auto& slot : item.starsDatas) shown += slot.content->ActiveSelf() ? 1 : 0;
        return shown;
    }
    static int FilledStars(const LevelItemUI& item) {
        int filled = 0;
        // Only the shown slots count: a hidden slot's fill is not seen.
        for (const auto& slot : item.starsDatas) {
            // The whole && expression is the condition of the ?:. The fill is animated, so a star
            // still on its way up to 0.99 counts as empty.
            filled += slot.content->ActiveSelf() && slot.image->GetFillAmount() > 0.99f ? 1 : 0;
        }
        return filled;
    }
    // Counts just the active children, so together with the plain child count it tells hidden
    // leftovers from entries that are really gone.
    int ActiveEntries() const {
        int count = 0;
        for (const auto& child : panel->content->Children()) count += child->ActiveSelf() ? 1 : 0;
        return count;
    }

    // Declared before scene, because members are built in declaration order and the scene
    // reference is taken from the runtime.
    Engine::Runtime runtime;
    Engine::Scene& scene;
    LevelsPanelUI* panel = nullptr;
    Engine::SceneNode* stats = nullptr;
    OrvekGames::GameConfig config;
    OrvekGames::Data::LevelData levelData;
    OrvekGames::Data::PlayerData profile;
    std::vector<int32_t> chosen;
};

// One row of the table. The lists start with room 1. bestStars and configStars may be shorter than
// maxLevels, but slots and filled need one value per room, since the test indexes them unchecked.
struct PanelCase {
    const char* name;
    std::vector<int32_t> bestStars;    // the profile's list
    std::vector<int32_t> configStars;  // star slots by room
    int32_t maxLevels;
    int32_t current;
    std::vector<int> slots;   // per room
    std::vector<int> filled;  // per room, after the fills
    int32_t firstLocked;      // maxLevels + 1 when none is
};

class LevelsPanelTable : public LevelsPanel, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(LevelsPanelTable, EntriesShowTheirStarsAndLocks) {
    const PanelCase& c = GetParam();
    profile.stars = c.bestStars;
    config.stars = c.configStars;
    config.maxLevels = c.maxLevels;
    Open(c.current);
    // Has to be fatal: the loop below asks for every room up to maxLevels.
    ASSERT_EQ(panel->GetItems().size(), static_cast<size_t>(c.maxLevels));
    // Lets the star fills finish, because FilledStars ignores a star that is still filling.
    Seconds(1.2f);
    for (int32_t level = 1; level <= c.maxLevels; ++level) {
        LevelItemUI& item = Item(level);
        EXPECT_EQ(item.levelText->GetText(), "LVL. " + std::to_string(level));
        EXPECT_EQ(VisibleSlots(item), c.slots[static_cast<size_t>(level - 1)]) << "room " << level;
        EXPECT_EQ(FilledStars(item), c.filled[static_cast<size_t>(level - 1)]) << "room " << level;
        // Locks run from firstLocked to the end of the list, so a value of maxLevels + 1 makes
        // this false for every room.
        const bool locked = level >= c.firstLocked;
        EXPECT_EQ(item.IsLocked(), locked) << "room " << level;
        EXPECT_EQ(item.blocked->Node().ActiveSelf(), locked) << "room " << level;
        EXPECT_EQ(item.IsCurrent(), level == c.current) << "room " << level;
        EXPECT_EQ(item.currentMark->ActiveSelf(), level == c.current) << "room " << level;
    }
}

TEST_F(LevelsPanel, TheLockLeavesTheLabelUncoveredAndTheCurrentRoomStandsOut) {
    config.maxLevels = 3;
    Open(2);
    // Screen rectangles are only meaningful once the layout has been brought up to date after the
    // entries were built.
    Engine::UiEventSystem::For(scene).UpdateLayout();
    LevelItemUI& locked = Item(3);
    ASSERT_TRUE(locked.IsLocked());
    const Engine::UiRect label = locked.levelText->Node().GetComponent<Engine::RectTransform>()->ScreenRect();
    const Engine::UiRect lock = locked.blocked->Node().GetComponent<Engine::RectTransform>()->ScreenRect();
    // Screen y grows upwards, so the lock's top edge at or under the label's bottom edge means
    // that the two do not overlap.
    EXPECT_LE(lock.YMax(), label.YMin()) << "the lock's dim stops below the LVL. label";
    for (const Engine::SceneNode* part : locked.blocked->Node().Children()) {
        const Engine::UiRect icon = part->GetComponent<Engine::RectTransform>()->ScreenRect();
        EXPECT_LE(icon.YMax(), label.YMin()) << part->Path() << " reaches into the label";
    }
    EXPECT_NE(Item(2).background->GetColor(), Item(1).background->GetColor()) << "the current room is tinted";
    Open(3);
    // Item is called afresh here, because this opening has replaced the entries that the earlier
    // references point to.
    EXPECT_FALSE(Item(2).IsCurrent());
    EXPECT_TRUE(Item(3).IsCurrent());
}

// In each row the first locked room is the one after the current room, for example 6 for progress
// at room 5. A room missing from the best-star list counts as no stars, and one missing from the
// config list gets three slots. Five best stars in a room with two slots fill only those two.
INSTANTIATE_TEST_SUITE_P(
    Profiles, LevelsPanelTable,
    ::testing::Values(PanelCase{"NewPlayer", {}, {3, 3, 3, 3}, 4, 1, {3, 3, 3, 3}, {0, 0, 0, 0}, 2},
                      PanelCase{"FifthRoom", {3, 2, 0, 1}, {3, 3, 3, 3, 3, 3, 3}, 7, 5, {3, 3, 3, 3, 3, 3, 3}, {3, 2, 0, 1, 0, 0, 0}, 6},
                      PanelCase{"RoomsPastTheStarTableHaveThreeSlots", {1}, {2, 1}, 4, 4, {2, 1, 3, 3}, {1, 0, 0, 0}, 5},
                      PanelCase{"MoreBestStarsThanSlotsFillEverySlot", {5, 2}, {2, 1}, 2, 2, {2, 1}, {2, 1}, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelsPanel, AnOpenRoomIsChosenAndALockedOneDoesNothing) {
    config.maxLevels = 5;
    Open(3);
    // The locked rooms are pressed first, so an empty list afterwards proves that neither reached
    // the handler. The current room, 3, can be chosen like an earlier one.
    Item(5).button->Press();
    Item(4).button->Press();
    EXPECT_TRUE(chosen.empty());
    Item(2).button->Press();
    Item(3).button->Press();
    EXPECT_EQ(chosen, (std::vector<int32_t>{2, 3}));
}

TEST_F(LevelsPanel, ReopeningShowsEachRoomOnceAndTheStatsReturnOnBack) {
    config.maxLevels = 6;
    bool back = false;
    // The handler closes the panel itself, so the checks after the press cover both the call and
    // what closing restores.
    panel->OnBack = [&] {
        back = true;
        panel->Close();
    };
    Open(1);
    EXPECT_FALSE(stats->ActiveSelf()) << "the counters hide behind the open panel";
    panel->backButton->Press();
    EXPECT_TRUE(back);
    EXPECT_TRUE(stats->ActiveSelf());
    EXPECT_FALSE(panel->Node().ActiveSelf());
    Open(2);
    // Gives entries from the first opening a frame to disappear before the children are counted.
    runtime.Frame(1.0 / 60.0);
    EXPECT_EQ(ActiveEntries(), 6);
    EXPECT_EQ(panel->content->Children().size(), 6u) << "the first opening's entries are gone";
    Item(2).button->Press();
    // A handler left over from the first opening would make this list {2, 2}.
    EXPECT_EQ(chosen, std::vector<int32_t>{2}) << "one handler per entry";
}

TEST_F(LevelsPanel, ThirtyRoomsScrollAndOpenOnTheCurrentRoom) {
    config.maxLevels = 30;
    Open(28);
    runtime.Frame(1.0 / 60.0);
    Engine::UiEventSystem::For(scene).UpdateLayout();
    const Engine::UiRect view = panel->scrollRect->ClipRectPixels();
    const Engine::UiRect current = Item(28).Node().GetComponent<Engine::RectTransform>()->ScreenRect();
    // One pixel of slack absorbs rounding in the layout.
    EXPECT_GE(current.YMin(), view.YMin() - 1.0f);
    EXPECT_LE(current.YMax(), view.YMax() + 1.0f);
    const Engine::UiRect first = Item(1).Node().GetComponent<Engine::RectTransform>()->ScreenRect();
    EXPECT_GT(first.YMin(), view.YMax()) << "room 1 is scrolled out above";
    // Without content taller than the view there would be nothing to scroll, and the checks above
    // would say little.
    EXPECT_GT(panel->scrollRect->ContentBounds().Size().y, panel->scrollRect->ViewBounds().Size().y);
}

// --- in the game scene

class LevelsInTheGame : public UiTest::GameSceneFixture {
protected:
    // Goes through ui on each call, so it follows the pointer when a test looks ui up again after
    // a reload. Valid only after Boot has found the panel.
    LevelsPanelUI& Panel() { return *static_cast<LevelsPanelUI*>(ui->levelsPanelUI.Get()); }
};

TEST_F(LevelsInTheGame, LevelsOpensThePanelAndARoomChosenThereLoads) {
    // Saved progress has to be in the preferences before Boot. With room 2 reached, rooms 1 and 2
    // are open and room 3 is the first locked one.
    runtime.Prefs().SetString("LevelKey", R"({"number":2,"maxStars":3})");
    runtime.Prefs().SetString("PlayerData", R"({"coins":0,"stars":[2]})");
    Boot();
    ASSERT_TRUE(ui->levelsPanelUI);
    ASSERT_TRUE(ui->startUI->levelsButton->IsInteractable());
    Tap(*ui->startUI->levelsButton);
    ASSERT_TRUE(Panel().Node().ActiveInHierarchy());
    EXPECT_FALSE(ui->startUI->Node().ActiveInHierarchy());
    ASSERT_GE(Panel().GetItems().size(), 2u);

    // The locked check needs a third room, so it is skipped when the game has only two.
    if (Panel().GetItems().size() >= 3) {
        Tap(*Panel().GetItems()[2]);
        EXPECT_TRUE(Panel().Node().ActiveInHierarchy()) << "a locked room stays behind its lock";
    }
    Tap(*Panel().GetItems()[0]);
    Frames(2);
    ASSERT_TRUE(UiTest::LoadedRoom(scene));
    EXPECT_EQ(UiTest::ChosenRoom(scene), 1);
    // A find result of 0 means that the name starts with Room_01; whatever follows is free.
    EXPECT_EQ(UiTest::LoadedRoom(scene)->Node().Name().find("Room_01"), 0u)
        << UiTest::LoadedRoom(scene)->Node().Name();
    // Choosing the room reloaded the scene, so the old pointer is replaced before the start screen
    // is read again.
    ui = scene.FindComponentOfType<OrvekGames::UI::GloobMainUI>(true);
    EXPECT_EQ(ui->startUI->levelText->GetText(), "Level 1");
}

/// The game's thirty rooms with the progress at a room: the list scrolled by the finger from one end to
/// the other, room 30 tapped where it shows.
struct LastRoomCase {
    const char* name;
    int32_t progress;
    bool loads;  // the tap on room 30 loads it
};

class LevelsScrolledToTheLastRoom : public LevelsInTheGame, public ::testing::WithParamInterface<LastRoomCase> {
protected:
    // Brings the layout up to date first, so the rectangle reflects the latest scroll position.
    Engine::UiRect ScreenRect(const Engine::Component& c) {
        Engine::UiEventSystem::For(scene).UpdateLayout();
        return c.Node().GetComponent<Engine::RectTransform>()->ScreenRect();
    }
    // Compares only the vertical edges, as the list scrolls up and down, with a pixel of slack at
    // either end.
    bool FullyInView(const LevelItemUI& item) {
        const Engine::UiRect view = Panel().scrollRect->ClipRectPixels();
        const Engine::UiRect rect = ScreenRect(item);
        return rect.YMin() >= view.YMin() - 1.0f && rect.YMax() <= view.YMax() + 1.0f;
    }
    /// A finger on the middle of the list moved `dy` pixels up (down when negative) over ten frames and
    /// lifted; then the list glides and springs back to rest.
    void DragList(float dy) {
        const Engine::Vec2 from = ScreenRect(*Panel().scrollRect).Center();
        Engine::Input& input = runtime.GetInput();
        input.QueuePointerDown(from);
        Frames(1);
        for (int i = 1; i <= 10; ++i) {
            // Each position is worked out from the starting point, not added to the last one: with
            // dy 600 the finger is at 60, 120 and so on up to 600. A frame after each event lets
            // the list see a moving finger and not one jump.
            input.QueuePointerMove(from + Engine::Vec2{0.0f, dy * static_cast<float>(i) / 10.0f});
            Frames(1);
        }
        input.QueuePointerUp(from + Engine::Vec2{0.0f, dy});
        Frames(90);
    }
    /// Drags until `item` is wholly inside the list's view; false when a few drags do not get it there.
    bool ScrollUntilInView(const LevelItemUI& item, float dy) {
        // An item already in view needs no drag. The check is repeated after the loop, so the
        // sixth drag counts too.
        for (int drag = 0; drag < 6 && !FullyInView(item); ++drag) DragList(dy);
        return FullyInView(item);
    }
};

TEST_P(LevelsScrolledToTheLastRoom, EveryRoomScrollsIntoViewAndRoomThirtyOpensOnlyWhenReached) {
    const LastRoomCase& c = GetParam();
    runtime.Prefs().SetString("LevelKey", "{\"number\":" + std::to_string(c.progress) + ",\"maxStars\":3}");
    Boot();
    Tap(*ui->startUI->levelsButton);
    ASSERT_TRUE(Panel().Node().ActiveInHierarchy());
    ASSERT_EQ(Panel().GetItems().size(), 30u) << "one entry for each of the game's rooms";
    // Scrolling does not rebuild the entries, so both references hold until a room is loaded.
    LevelItemUI& first = *Panel().GetItems().front();
    LevelItemUI& last = *Panel().GetItems().back();
    EXPECT_FALSE(FullyInView(first)) << "it opens on the current room, far from room 1";

    // A finger pulling the list down brings room 1 back, pushing it up takes it to room 30.
    ASSERT_TRUE(ScrollUntilInView(first, -600.0f));
    // Both ends must not fit in the view together, or the second scroll would prove nothing.
    EXPECT_FALSE(FullyInView(last));
    ASSERT_TRUE(ScrollUntilInView(last, 600.0f));
    EXPECT_EQ(last.levelText->GetText(), "LVL. 30");
    EXPECT_EQ(last.IsLocked(), !c.loads);
    EXPECT_EQ(last.blocked->Node().ActiveSelf(), !c.loads);

    Tap(last);
    Frames(2);
    // A locked room loads nothing, so this case ends before the checks on the new room.
    if (!c.loads) {
        EXPECT_TRUE(Panel().Node().ActiveInHierarchy()) << "a locked room stays behind its lock";
        return;
    }
    ASSERT_TRUE(UiTest::LoadedRoom(scene));
    EXPECT_EQ(UiTest::LoadedRoom(scene)->Node().Name().find("Room_30"), 0u)
        << UiTest::LoadedRoom(scene)->Node().Name();
    ui = scene.FindComponentOfType<OrvekGames::UI::GloobMainUI>(true);
    EXPECT_EQ(ui->startUI->levelText->GetText(), "Level 30");
}

// Both sides of the lock's limit: progress at 30 opens room 30, and progress at 29 leaves it as
// the one locked room.
INSTANTIATE_TEST_SUITE_P(Progress, LevelsScrolledToTheLastRoom,
                         ::testing::Values(LastRoomCase{"AtTheLastRoom", 30, true},
                                           LastRoomCase{"OneShort", 29, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelsInTheGame, BackReturnsToTheStartScreenWithTheCounters) {
    Boot();
    Tap(*ui->startUI->levelsButton);
    EXPECT_FALSE(ui->playerUI->coinsGroup->ActiveInHierarchy());
    Tap(*Panel().backButton);
    EXPECT_FALSE(Panel().Node().ActiveInHierarchy());
    EXPECT_TRUE(ui->startUI->Node().ActiveInHierarchy());
    EXPECT_TRUE(ui->playerUI->coinsGroup->ActiveInHierarchy());
}

}  // namespace
