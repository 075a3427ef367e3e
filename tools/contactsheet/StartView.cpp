#include "StartView.h"

#include <cstdio>

#include "core/GameManager.h"
#include "core/LevelManager.h"
#include "data/LevelData.h"
#include "data/PrefKeys.h"
#include "platform/core/Runtime.h"
#include "platform/device/Device.h"
#include "platform/reflect/Resources.h"
#include "platform/render/Window.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "platform/storage/PrefStore.h"
#include "platform/ui/UiRenderer.h"

namespace ContactSheet {

namespace {

constexpr double kFrameTime = 1.0 / 60.0;

std::string RoomPath(int room) {
    char path[32];
    std::snprintf(path, sizeof path, "Levels/Room_%02d", room);
    return path;
}

/// The room the game scene actually loaded (0 when none): it plays room 1 when the asked one is broken.
int LoadedRoom() {
    const OrvekGames::GamePlay::LevelManager* room = OrvekGames::GameManager::levelManager.Get();
    if (!room || !room->GetLevelData()) return 0;
    return room->GetLevelData()->number;
}

}  // namespace

std::unique_ptr<StartView> StartView::Open(const Settings& settings, std::string& error) {
    Engine::WindowOptions options;
    options.width = settings.width;
    options.height = settings.height;
    options.title = "Contact sheet";
    options.resizable = false;
    options.vsync = false;
    // The best a phone shows, whatever this machine's frame times would have chosen.
    options.quality.tierForced = true;
    options.quality.tier = Engine::QualityTier::High;
    options.quality.forcedScale = 1.0f;
    std::unique_ptr<Engine::Window> window = Engine::Window::Open(options, error);
    if (!window) return nullptr;
    return std::unique_ptr<StartView>(new StartView(settings, std::move(window)));
}

StartView::StartView(const Settings& settings, std::unique_ptr<Engine::Window> window)
    : settings(settings), window(std::move(window)), resources(std::make_shared<Engine::Resources>(settings.assets)) {
    resources->SetSoundSamplesWanted(false);
}

StartView::~StartView() = default;

int StartView::Width() const { return window->PixelWidth(); }
int StartView::Height() const { return window->PixelHeight(); }

bool StartView::Capture(int room, std::vector<uint8_t>& withScreen, std::vector<uint8_t>* bare, std::string& error) {
    Engine::RuntimeOptions options;
    options.headless = true;  // no sound; the window draws all the same
    options.assetsRoot = settings.assets;
    options.seeded = true;
    options.seed = 1;
    options.sharedResources = resources;
    Engine::Runtime runtime(options);
    runtime.GetDevice().SetScreenSize(window->PixelWidth(), window->PixelHeight());
    // A player whose progress has reached the room: the start screen names it and the scene loads it.
    runtime.Prefs().SetString(OrvekGames::Data::PrefKeys::kLevel,
                              "{\"number\":" + std::to_string(room) + ",\"maxStars\":3}");
    if (!runtime.GetScene().Load("Scenes/Game")) {
        error = "the game scene does not load (see the log above)";
        return false;
    }
    if (LoadedRoom() != room) {
        std::string reason;
        if (resources->Load<Engine::Template>(RoomPath(room), &reason)) {
            reason = "the game played room " + std::to_string(LoadedRoom()) + " instead";
        }
        error = RoomPath(room) + ": " + reason;
        return false;
    }
    // Stepped without drawing: only the last frame is seen.
    for (int i = 0; i < settings.frames; ++i) runtime.Frame(kFrameTime);

    window->PumpEvents(runtime);
    Engine::UiRenderer::Install(*window, runtime);
    window->Present(runtime);
    bool read = window->ReadPixels(withScreen, &error);
    if (read && bare) {
        window->Presenter().SetUiDrawer({});
        window->Present(runtime);
        read = window->ReadPixels(*bare, &error);
    }
    window->SwapBuffers();
    // The drawer holds this runtime, which ends here.
    window->Presenter().SetUiDrawer({});
    return read;
}

}  // namespace ContactSheet
