#include "StartView.h"

#include <cmath>
#include <cstdio>

#include "core/GameManager.h"
#include "data/LevelData.h"
#include "data/PrefKeys.h"
#include "gameplay/FriendManager.h"
#include "gameplay/LevelManager.h"
#include "gameplay/StarManager.h"
#include "platform/core/Runtime.h"
#include "platform/device/Device.h"
#include "platform/reflect/Resources.h"
#include "platform/render/Camera.h"
#include "platform/render/Window.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "platform/storage/PrefStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiRenderer.h"
#include "player/PlayerCameraController.h"
#include "ui/GloobMainUI.h"

namespace ContactSheet {

namespace {

constexpr double kFrameTime = 1.0 / 60.0;

std::string RoomPath(int room) {
    char path[32];
    std::snprintf(path, sizeof path, "Levels/Room_%02d", room);
    return path;
}

/// The room the game scene actually loaded (0 when none): it plays room 1 when the asked one is broken.
int LoadedRoom(const Engine::Scene& scene) {
    const auto* game = scene.FindComponentOfType<OrvekGames::GameManager>();
    if (!game || !game->GetRoom() || !game->GetLevelData()) return 0;
    return game->GetLevelData()->number;
}

// Half the height of the friend and of the character, and the radius of a star's gold core (its thin
// points may touch a control; the core is what a player reads as the star), in world units.
constexpr float kFigureHalfSize = 5.0f;
constexpr float kStarHalfSize = 2.5f;

/// What the start screen draws that a figure must not hide behind: its buttons and the level badge.
std::vector<const Engine::SceneNode*> StartScreenControls(Engine::Scene& scene) {
    std::vector<const Engine::SceneNode*> out;
    for (const Engine::Button* button : scene.FindComponentsOfType<Engine::Button>()) out.push_back(&button->Node());
    const auto* ui = scene.FindComponentOfType<OrvekGames::UI::GloobMainUI>(true);
    if (ui && ui->startUI && ui->startUI->levelText) {
        if (const Engine::SceneNode* badge = ui->startUI->levelText->Node().Parent()) out.push_back(badge);
    }
    return out;
}

/// Where a figure standing at `centre` shows on a width × height screen, and what hides it.
StartView::Mark MarkOf(const std::string& what, const Engine::Vec3& centre, float halfSize,
                       const Engine::Camera& camera, int width, int height,
                       const std::vector<const Engine::SceneNode*>& controls) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const Engine::Vec3 at = camera.WorldToScreenPoint(centre, w, h);
    const Engine::Vec3 side = camera.WorldToScreenPoint(centre + Engine::Vec3{0, halfSize, 0}, w, h);
    StartView::Mark mark;
    mark.what = what;
    mark.x = at.x;
    mark.y = h - at.y;
    mark.radius = std::fabs(side.y - at.y);
    const Engine::UiRect box{at.x - mark.radius, at.y - mark.radius, 2 * mark.radius, 2 * mark.radius};
    if (at.z <= 0 || box.XMin() < 0 || box.YMin() < 0 || box.XMax() > w || box.YMax() > h) {
        mark.hiddenBy = "the screen's edge";
        return mark;
    }
    for (const Engine::SceneNode* control : controls) {
        const auto* rect = control->GetComponent<Engine::RectTransform>();
        if (rect && rect->ScreenRect().Overlaps(box)) {
            mark.hiddenBy = control->Path();
            break;
        }
    }
    return mark;
}

std::vector<StartView::Mark> FindMarks(Engine::Scene& scene, int width, int height) {
    std::vector<StartView::Mark> marks;
    const Engine::Camera* camera = Engine::Camera::Main(scene);
    if (!camera) return marks;
    Engine::UiEventSystem::For(scene).UpdateLayout();
    const std::vector<const Engine::SceneNode*> controls = StartScreenControls(scene);
    for (const auto* star : scene.FindComponentsOfType<OrvekGames::GamePlay::StarManager>()) {
        marks.push_back(MarkOf("star", star->Node().Position(), kStarHalfSize, *camera, width, height, controls));
    }
    if (const auto* pal = scene.FindComponentOfType<OrvekGames::GamePlay::FriendManager>()) {
        marks.push_back(MarkOf("friend", pal->Node().Position(), kFigureHalfSize, *camera, width, height, controls));
    }
    const auto* follow = scene.FindComponentOfType<OrvekGames::Player::PlayerCameraController>(true);
    if (follow && follow->player) {
        marks.push_back(
            MarkOf("character", follow->player->Position(), kFigureHalfSize, *camera, width, height, controls));
    }
    return marks;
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

bool StartView::Capture(int room, std::vector<uint8_t>& withScreen, std::vector<uint8_t>* bare,
                        std::vector<Mark>& marks, std::string& error) {
    marks.clear();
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
    if (LoadedRoom(runtime.GetScene()) != room) {
        std::string reason;
        if (resources->Load<Engine::Template>(RoomPath(room), &reason)) {
            reason = "the game played room " + std::to_string(LoadedRoom(runtime.GetScene())) + " instead";
        }
        error = RoomPath(room) + ": " + reason;
        return false;
    }
    // Stepped without drawing: only the last frame is seen.
    for (int i = 0; i < settings.frames; ++i) runtime.Frame(kFrameTime);

    marks = FindMarks(runtime.GetScene(), window->PixelWidth(), window->PixelHeight());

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
