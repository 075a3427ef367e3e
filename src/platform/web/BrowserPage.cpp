#include "platform/web/BrowserPage.h"

#include <GLES3/gl3.h>
#include <SDL_mixer.h>
#include <emscripten.h>

#include <cstdio>

#include <algorithm>
#include <memory>
#include <utility>

#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/render/Window.h"
#include "platform/render/WindowedLoop.h"
#include "platform/scene/SceneNode.h"
#include "platform/storage/PrefStore.h"
#include "platform/ui/CountryFlags.h"
#include "platform/ui/InputField.h"
#include "platform/ui/UiDump.h"
#include "platform/ui/UiEventSystem.h"

namespace Engine {

namespace {

/// Everything the page's hooks reach. The browser keeps calling frames after main has returned,
/// so it lives for the whole page.
struct PageState {
    Runtime* runtime = nullptr;
    std::unique_ptr<WindowedLoop> loop;
    BrowserPage::ReportSource reportSource;
    std::string report;
    double lastFrameMs = 0.0;
    int framesRun = 0;
    bool held = false;  // a test steps the frames itself
    bool hidden = false;
};

PageState& Page() {
    static PageState* state = new PageState();  // never destroyed: the page outlives main
    return *state;
}

constexpr double kFirstFrameSeconds = 1.0 / 60.0;
/// A tab coming back after minutes in the background would otherwise step minutes at once.
constexpr double kLongestFrameSeconds = 0.25;

/// An interval this long between animation frames means the browser missed a refresh of a 60 Hz
/// screen.
constexpr double kMissedRefreshSeconds = 1.5 / 60.0;

/// What the quality controller judges for a frame. WebGL draws in another process after the frame
/// returns, so the main thread's busy time hides a GPU that cannot keep up; only the interval to
/// the next animation frame shows it. An interval of one refresh says nothing beyond "on time"
/// (it is the screen's rate, however little the frame cost), so then the busy time tells how
/// much room is left.
double FrameCost(double intervalSeconds, double busySeconds) {
    return intervalSeconds > kMissedRefreshSeconds ? std::max(intervalSeconds, busySeconds) : busySeconds;
}

bool StepOnce(double seconds) {
    PageState& page = Page();
    if (!page.loop) return false;
    const bool goesOn = page.loop->Step(seconds);
    ++page.framesRun;
    if (!goesOn) {
        emscripten_cancel_main_loop();
        page.loop.reset();
    }
    return goesOn;
}

void AnimationFrame(void*) {
    PageState& page = Page();
    const double now = emscripten_get_now();
    double seconds = page.lastFrameMs > 0.0 ? (now - page.lastFrameMs) / 1000.0 : kFirstFrameSeconds;
    page.lastFrameMs = now;
    if (page.held || page.hidden) return;
    if (seconds > kLongestFrameSeconds) seconds = kLongestFrameSeconds;
    if (StepOnce(seconds) && Page().loop) {
        ScenePresenter& presenter = Page().loop->GetWindow().Presenter();
        presenter.RecordBusyTime(FrameCost(seconds, (emscripten_get_now() - now) / 1000.0));
        presenter.RecordFrameTime(static_cast<float>(seconds));
    }
}

}  // namespace

int BrowserPage::Run(Runtime& runtime, const WindowedRun& run) {
    PageState& page = Page();
    page.runtime = &runtime;
    page.loop = WindowedLoop::Open(runtime, run);
    if (!page.loop) return 1;
    EM_ASM({
        if (Module.jellyGameStarted) Module.jellyGameStarted();
    });
    // 0 frames per second: the browser's animation frames (the screen's rate, paused when hidden).
    // The last argument leaves main here, as an endless loop would.
    emscripten_set_main_loop_arg(AnimationFrame, nullptr, 0, 1);
    return 0;
}

void BrowserPage::SetReportSource(ReportSource source) {
    Page().reportSource = std::move(source);
}

}  // namespace Engine

// The hooks the page calls (see web/jellyarms-page.js).
extern "C" {

/// The page went to the background (hidden tab, locked phone) or came back. Hidden pages get no
/// animation frames, so the save is flushed here and now.
EMSCRIPTEN_KEEPALIVE void jellyarms_page_hidden(int hidden) {
    Engine::PageState& page = Engine::Page();
    if (page.runtime == nullptr || page.hidden == (hidden != 0)) return;
    page.hidden = hidden != 0;
    if (page.hidden) {
        page.runtime->EnterBackground();
    } else {
        page.lastFrameMs = 0.0;
        page.runtime->EnterForeground();
    }
}

/// The run's report: the same JSON object as a headless run's --report file.
EMSCRIPTEN_KEEPALIVE const char* jellyarms_report() {
    Engine::PageState& page = Engine::Page();
    page.report = page.reportSource ? page.reportSource(page.framesRun) : std::string("{}");
    return page.report.c_str();
}

/// The text saved under `key` in the game's store (empty when none): the page's tests read the
/// progress back after a reload with it.
EMSCRIPTEN_KEEPALIVE const char* jellyarms_saved_text(const char* key) {
    Engine::PageState& page = Engine::Page();
    page.report = page.runtime != nullptr ? page.runtime->Prefs().GetString(key) : std::string();
    return page.report.c_str();
}

/// What the UI shows now, as the JSON of --dump-ui: a test finds a button's place on the screen
/// in it instead of guessing it.
EMSCRIPTEN_KEEPALIVE const char* jellyarms_ui_json() {
    Engine::PageState& page = Engine::Page();
    page.report = page.runtime != nullptr ? Engine::UiTreeJson(page.runtime->GetScene()) : std::string("{}");
    return page.report.c_str();
}

/// A pointer event from the page's own listeners: `kind` 0 down, 1 move, 2 up, at (x, y) in the
/// canvas's pixels with the origin at the bottom-left, fractions kept.
EMSCRIPTEN_KEEPALIVE void jellyarms_pointer(int kind, double x, double y) {
    Engine::PageState& page = Engine::Page();
    if (page.runtime == nullptr) return;
    Engine::Input& input = page.runtime->GetInput();
    const Engine::Vec2 at{static_cast<float>(x), static_cast<float>(y)};
    if (kind == 0) input.QueuePointerDown(at);
    if (kind == 1) input.QueuePointerMove(at);
    if (kind == 2) input.QueuePointerUp(at);
}

/// Whether a touch lifted at (x, y) (as jellyarms_pointer's) lands on a text field the player can
/// edit. A phone's browser opens its keyboard only for an input focused inside the touch's own
/// handler, while the game starts the edit in its next frame: so the page asks this as the finger
/// lifts and focuses its input at once.
EMSCRIPTEN_KEEPALIVE int jellyarms_text_field_at(double x, double y) {
    Engine::PageState& page = Engine::Page();
    if (page.runtime == nullptr) return 0;
    Engine::UiEventSystem* system = Engine::UiEventSystem::Find(page.runtime->GetScene());
    Engine::SceneNode* hit = system ? system->Raycast({static_cast<float>(x), static_cast<float>(y)}) : nullptr;
    const Engine::InputField* field = hit ? hit->GetComponentInParent<Engine::InputField>() : nullptr;
    return field != nullptr && field->IsInteractable() ? 1 : 0;
}

/// Draws the scene at `tier` (0 low, 1 medium, 2 high) and `scale` (0: the controller chooses
/// the scale); a negative tier gives the choice of both back to the controller. Tests switch tiers
/// with it, as a slow phone's controller does.
EMSCRIPTEN_KEEPALIVE void jellyarms_set_quality(int tier, double scale) {
    Engine::PageState& page = Engine::Page();
    if (!page.loop) return;
    Engine::QualityRequest request;
    request.tierForced = tier >= 0;
    if (request.tierForced) request.tier = static_cast<Engine::QualityTier>(tier > 2 ? 2 : tier);
    request.forcedScale = static_cast<float>(scale);
    page.loop->GetWindow().Presenter().SetQuality(request);
}

/// The song on the music stream as JSON: whether it plays, its length and how far it has played
/// (seconds; -1 without a song). A silent stand-in or a song that did not decode shows here.
EMSCRIPTEN_KEEPALIVE const char* jellyarms_music_json() {
    Engine::PageState& page = Engine::Page();
    char text[128];
    std::snprintf(text, sizeof text, "{\"playing\": %s, \"seconds\": %.3f, \"position\": %.3f}",
                  Mix_PlayingMusic() ? "true" : "false", Mix_MusicDuration(nullptr), Mix_GetMusicPosition(nullptr));
    page.report = text;
    return page.report.c_str();
}

/// Typing from the page's text input: `backspaces` characters taken away, then `text` added,
/// then Enter when `enter` is set.
EMSCRIPTEN_KEEPALIVE void jellyarms_type(const char* text, int backspaces, int enter) {
    Engine::PageState& page = Engine::Page();
    if (page.runtime == nullptr) return;
    Engine::Input& input = page.runtime->GetInput();
    for (int i = 0; i < backspaces; ++i) input.QueueKey(Engine::Input::kKeyBackspace);
    input.QueueText(text);
    if (enter) input.QueueKey(Engine::Input::kKeyEnter);
}

/// The flag picture's file name (without .png) for a country name, empty when there is none.
EMSCRIPTEN_KEEPALIVE const char* jellyarms_flag_code(const char* country) {
    Engine::PageState& page = Engine::Page();
    page.report = Engine::CountryFlags::CodeOf(country);
    return page.report.c_str();
}

/// The colour of the window's pixel (x, y), origin at the bottom-left, as 0xRRGGBB: read in the same
/// task as the frame that drew it (a browser clears the canvas once it has shown it).
EMSCRIPTEN_KEEPALIVE int jellyarms_read_pixel(int x, int y) {
    unsigned char pixel[4] = {};
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    return (pixel[0] << 16) | (pixel[1] << 8) | pixel[2];
}

/// Stops the animation frames from stepping the game (1) or lets them again (0); a test holds them
/// and steps fixed frames with jellyarms_step_frames.
EMSCRIPTEN_KEEPALIVE void jellyarms_hold_frames(int hold) {
    Engine::PageState& page = Engine::Page();
    page.held = hold != 0;
    page.lastFrameMs = 0.0;
}

/// Runs `count` frames of `frameTime` seconds each now, reading the events queued since the last
/// frame at the first one; with `finish`, waits for each frame's drawing (to time it: reading a
/// pixel back is the one call a browser cannot answer before the GPU is done). Returns the frames
/// actually run (fewer once the run is over).
EMSCRIPTEN_KEEPALIVE int jellyarms_step_frames(int count, double frameTime, int finish) {
    int ran = 0;
    while (ran < count && Engine::Page().loop) {
        const bool goesOn = Engine::StepOnce(frameTime);
        ++ran;
        if (!goesOn) break;
        if (finish) {
            unsigned char pixel[4];
            glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        }
    }
    return ran;
}

}  // extern "C"
