#pragma once

// A headless runtime with a UI built in code: a root canvas scaled from 1080 x 1920 on the default
// 1080 x 1920 screen (one pixel per unit unless a test changes the screen), and helpers that drive the
// pointer through Input exactly as the window's event pump does.

#include <gtest/gtest.h>

#include <string>

#include "core/GameManager.h"
#include "data/NextLoad.h"
#include "gameplay/LevelManager.h"
#include "platform/core/Runtime.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiEventSystem.h"
#include "ui/GloobMainUI.h"

namespace UiTest {

/// The root of the room the scene's game manager loaded, or null.
inline OrvekGames::GamePlay::LevelManager* LoadedRoom(Engine::Scene& scene) {
    const auto* game = scene.FindComponentOfType<OrvekGames::GameManager>();
    return game ? game->GetRoom() : nullptr;
}

/// The room chosen for the next scene load (0 for none).
inline int32_t ChosenRoom(Engine::Scene& scene) { return OrvekGames::Data::NextLoad::Of(scene).chosenRoom; }

inline Engine::RuntimeOptions HeadlessOptions() {
    Engine::RuntimeOptions options;
    options.headless = true;
    options.assetsRoot = JELLY_ASSETS_DIR;  // the build's content folder, flag pictures included
    return options;
}

/// The real game scene, driven by taps on its controls as a player would. `Boot` loads it and finds the
/// UI facade.
class GameSceneFixture : public ::testing::Test {
protected:
    explicit GameSceneFixture(const Engine::RuntimeOptions& options = HeadlessOptions())
        : runtime(options), scene(runtime.GetScene()) {}

    void Boot() {
        ASSERT_TRUE(scene.Load("Scenes/Game"));
        Frames(2);
        ui = scene.FindComponentOfType<OrvekGames::UI::GloobMainUI>(true);
        ASSERT_NE(ui, nullptr);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) runtime.Frame(1.0 / 60.0);
    }
    /// A press and a release at the control's centre, a frame each.
    void Tap(const Engine::Component& control) {
        Engine::UiEventSystem::For(scene).UpdateLayout();
        const Engine::Vec2 at = control.Node().GetComponent<Engine::RectTransform>()->ScreenRect().Center();
        runtime.GetInput().QueuePointerDown(at);
        Frames(1);
        runtime.GetInput().QueuePointerUp(at);
        Frames(1);
    }

    Engine::Runtime runtime;
    Engine::Scene& scene;
    OrvekGames::UI::GloobMainUI* ui = nullptr;
};

class UiFixture : public ::testing::Test {
protected:
    UiFixture() : runtime(HeadlessOptions()), scene(runtime.GetScene()), input(runtime.GetInput()) {
        canvasNode = &scene.CreateNode("Canvas");
        canvas = &canvasNode->AddComponent<Engine::Canvas>();
        scaler = &canvasNode->AddComponent<Engine::CanvasScaler>();
        scaler->mode = Engine::CanvasScaler::Mode::ScaleWithScreenSize;
        scaler->referenceResolution = Engine::CanvasScaler::kGameReferenceResolution;
    }

    /// A child node with a rect at a place given by anchors, pivot, anchored position and size.
    Engine::RectTransform& AddRect(const std::string& name, Engine::SceneNode* parent, Engine::Vec2 anchorMin,
                                   Engine::Vec2 anchorMax, Engine::Vec2 pivot, Engine::Vec2 position,
                                   Engine::Vec2 size) {
        Engine::SceneNode& node = scene.CreateNode(name, parent ? parent : canvasNode);
        auto& rect = node.AddComponent<Engine::RectTransform>();
        rect.anchorMin = anchorMin;
        rect.anchorMax = anchorMax;
        rect.pivot = pivot;
        rect.anchoredPosition = position;
        rect.sizeDelta = size;
        return rect;
    }
    /// A rect with its lower-left corner at `min` (layout units from the parent's lower-left) and a size.
    Engine::RectTransform& AddBox(const std::string& name, Engine::SceneNode* parent, Engine::Vec2 min,
                                  Engine::Vec2 size) {
        return AddRect(name, parent, {0, 0}, {0, 0}, {0, 0}, min, size);
    }

    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) runtime.Frame(1.0 / 60.0);
    }
    void Press(Engine::Vec2 at) {
        input.QueuePointerDown(at);
        Frame();
    }
    void MoveTo(Engine::Vec2 at) {
        input.QueuePointerMove(at);
        Frame();
    }
    void Release(Engine::Vec2 at) {
        input.QueuePointerUp(at);
        Frame();
    }
    void Tap(Engine::Vec2 at) {
        Press(at);
        Release(at);
    }
    Engine::UiEventSystem& Events() { return Engine::UiEventSystem::For(scene); }

    Engine::Runtime runtime;
    Engine::Scene& scene;
    Engine::Input& input;
    Engine::SceneNode* canvasNode = nullptr;
    Engine::Canvas* canvas = nullptr;
    Engine::CanvasScaler* scaler = nullptr;
};

inline void ExpectVec2(Engine::Vec2 actual, Engine::Vec2 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

inline void ExpectRect(const Engine::UiRect& actual, const Engine::UiRect& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.width, expected.width, tolerance);
    EXPECT_NEAR(actual.height, expected.height, tolerance);
}

}  // namespace UiTest
