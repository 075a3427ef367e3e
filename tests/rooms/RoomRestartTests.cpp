// Pause, then Restart room or Home, leaves nothing of the room behind: whenever the player leaves, the
// room that loads next plays bit for bit as it does after a fresh start of the game. The rooms with
// patrolling enemies show it best: their bodies move every frame, so any phase carried over from the
// room before (the fixed steps' clock, an enemy's patrol) changes every body's state.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/NextLoad.h"
#include "platform/core/Runtime.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/reflect/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "ui/GloobMainUI.h"
#include "ui/PauseUI.h"
#include "ui/StartUI.h"

namespace {

using OrvekGames::UI::GloobMainUI;

constexpr int kFramesWatched = 150;  // after the new room has loaded, hashed every frame
constexpr int kPlayAfterHome = 20;   // frames on the start screen before PLAY

// Moments of leaving, in frames after the room started: every phase of the 0.02 s steps against the
// 1/60 s frames (six frames), early and late, before and after the enemies have turned.
const int kMoments[] = {1, 2, 3, 4, 5, 6, 45, 100, 211, 400};

enum class Leave { Restart,
                   Home };

class RoomRestart : public ::testing::TestWithParam<int> {
protected:
    static void SetUpTestSuite() { resources = std::make_shared<Engine::Resources>(JELLY_ASSETS_DIR); }
    static void TearDownTestSuite() { resources.reset(); }

    /// A game started on the room, played at once (as a restart plays it) or from its start screen.
    std::unique_ptr<Engine::Runtime> StartGame(bool playAtOnce) const {
        Engine::RuntimeOptions options;
        options.headless = true;
        options.sharedResources = resources;
        options.seeded = true;
        options.seed = 1;
        auto runtime = std::make_unique<Engine::Runtime>(options);
        OrvekGames::Data::NextLoad& next = OrvekGames::Data::NextLoad::Of(runtime->GetScene());
        next.chosenRoom = GetParam();
        next.playAtOnce = playAtOnce;
        EXPECT_TRUE(runtime->GetScene().Load("Scenes/Game"));
        return runtime;
    }

    static GloobMainUI& Ui(Engine::Runtime& runtime) {
        auto* ui = runtime.GetScene().FindComponentOfType<GloobMainUI>(true);
        EXPECT_NE(ui, nullptr);
        return *ui;
    }

    /// The physics hash after each of the next `count` frames.
    static std::vector<uint64_t> Hashes(Engine::Runtime& runtime, int count) {
        std::vector<uint64_t> hashes;
        for (int i = 0; i < count; ++i) {
            runtime.Frame(1.0 / 60.0);
            hashes.push_back(runtime.Physics().StateHash());
        }
        return hashes;
    }
    static void Frames(Engine::Runtime& runtime, int count) {
        for (int i = 0; i < count; ++i) runtime.Frame(1.0 / 60.0);
    }

    /// After PLAY on the start screen, `kPlayAfterHome` frames after the load.
    static std::vector<uint64_t> PlayFromStartScreen(Engine::Runtime& runtime) {
        Frames(runtime, kPlayAfterHome);
        Ui(runtime).startUI->startButton->Press();
        return Hashes(runtime, kFramesWatched);
    }

    /// The room played for `moment` frames, paused, and left by Restart room or Home; the hashes of
    /// the room loaded next.
    std::vector<uint64_t> LeaveAt(int moment, Leave leave) const {
        auto runtime = StartGame(true);
        Frames(*runtime, moment);
        OrvekGames::UI::PauseUI& pause = *Ui(*runtime).pauseUI;
        pause.pauseButton->Press();
        Frames(*runtime, 7);  // the pause holds for a while, and its frames carry no time
        (leave == Leave::Restart ? pause.restartButton : pause.homeButton)->Press();
        Frames(*runtime, 1);  // the new room loads at the end of this frame
        EXPECT_FALSE(Ui(*runtime).pauseUI->IsPaused());
        return leave == Leave::Restart ? Hashes(*runtime, kFramesWatched) : PlayFromStartScreen(*runtime);
    }

    static inline std::shared_ptr<Engine::Resources> resources;
};

TEST_P(RoomRestart, RestartPlaysTheRoomAsAFreshStartDoesWheneverItCame) {
    const std::vector<uint64_t> fresh = Hashes(*StartGame(true), kFramesWatched);
    for (int moment : kMoments) {
        SCOPED_TRACE("restarted " + std::to_string(moment) + " frames into the room");
        EXPECT_EQ(LeaveAt(moment, Leave::Restart), fresh);
    }
}

TEST_P(RoomRestart, HomeThenPlayPlaysTheRoomAsAFreshStartDoesWheneverItCame) {
    const std::vector<uint64_t> fresh = PlayFromStartScreen(*StartGame(false));
    for (int moment : kMoments) {
        SCOPED_TRACE("home " + std::to_string(moment) + " frames into the room");
        EXPECT_EQ(LeaveAt(moment, Leave::Home), fresh);
    }
}

INSTANTIATE_TEST_SUITE_P(RoomsWithEnemies, RoomRestart, ::testing::Values(11, 13, 15, 30),
                         [](const ::testing::TestParamInfo<int>& info) { return "Room" + std::to_string(info.param); });

}  // namespace
