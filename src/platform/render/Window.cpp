/*
 * Opens an SDL window with an OpenGL context, feeds its events to the runtime and reads its
 * picture back. Open tries several context kinds until one works, then builds the presenter on it.
 * After that PumpEvents takes in size, pointer, key and background changes, Present draws, and
 * SwapBuffers shows the result. The pixel size kept in WindowState is shared by pointer mapping,
 * size reports and screenshots, so it must be current before any of them. The GL calls need the
 * window's context to be current.
 */
#include "platform/render/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstring>
#include <initializer_list>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "platform/core/Runtime.h"
#include "platform/device/Device.h"
#include "platform/device/Log.h"
#include "platform/input/Input.h"
#include "platform/render/ImageEncoder.h"
#ifdef __EMSCRIPTEN__
#include "platform/device/detail/BrowserDevice.h"
#endif

namespace Engine {

namespace detail {

// Everything a window holds besides its presenter. The handles stay null until TryContext
// succeeds, which lets the destructor clean up a window that was only partly opened.
struct WindowState {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool videoStarted = false;
    // True only when vsync was asked for and the driver accepted it.
    bool vsync = false;
    bool es = false;
    // Shared by the app and the minimize events, so that the runtime hears of each change once.
    bool inBackground = false;
    bool haveFinger = false;
    SDL_FingerID finger = 0;
    int pixelWidth = 0;
    int pixelHeight = 0;
    // The size last sent to the Device; -1 matches no real size, so the first sync is sure to
    // report.
    int reportedWidth = -1;
    int reportedHeight = -1;
    std::string driver;
    std::string glDescription;
    std::vector<uint8_t> screenshot;
};

}  // namespace detail

namespace {

// A software GL driver takes its working memory for a frame's triangles from the heap and gives it
// back when the frame is drawn; the C library then hands the top of the heap back to the system and
// the next frame faults every page of it in again (a tenth of a room's frame on one core, in a
// benchmark). A heap that keeps what it has reached costs no more than its peak, which it reaches anyway.
void KeepTheHeapBetweenFrames() {
#ifdef __GLIBC__
    // 64 MiB: free memory at the top of the heap stays with the process until it exceeds this.
    constexpr int kKeptBytes = 64 << 20;
    mallopt(M_TRIM_THRESHOLD, kKeptBytes);
#endif
}

// One combination for Open to try; zero samples means no multisampling.
struct ContextAttempt {
    bool es;
    int samples;
};

// Makes the window and context of one attempt; false (with nothing left open) when refused.
bool TryContext(detail::WindowState& s, const WindowOptions& o, const ContextAttempt& a, std::string& why) {
    // SDL keeps attributes between windows, so the reset stops a failed attempt from colouring the
    // next. They have to be set before the window is created, because they decide its pixel
    // format.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, a.samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, a.samples);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | (o.resizable ? SDL_WINDOW_RESIZABLE : 0);
    s.window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height,
                                flags);
    if (!s.window) {
        why = SDL_GetError();
        return false;
    }
    s.context = SDL_GL_CreateContext(s.window);
    if (!s.context) {
        why = SDL_GetError();
        SDL_DestroyWindow(s.window);
        s.window = nullptr;
        return false;
    }
    SDL_GL_MakeCurrent(s.window, s.context);
    int version = epoxy_gl_version();
    // epoxy gives major × 10 + minor, so 3.3 reads as 33 and ES 3.0 as 30. A driver may create a
    // context other than the one requested, hence the check after success.
    if (version < (a.es ? 30 : 33)) {
        why = "the context offers only GL version " + std::to_string(version / 10) + "." + std::to_string(version % 10);
        SDL_GL_DeleteContext(s.context);
        SDL_DestroyWindow(s.window);
        s.context = nullptr;
        s.window = nullptr;
        return false;
    }
    return true;
}

// Mouse positions come in window units from the top left, which on a high-density display are
// larger than pixels. With an 800 × 600 window over 1600 × 1200 pixels, (100, 0) becomes (200,
// 1199).
Vec2 MouseToPixels(const detail::WindowState& s, int x, int y) {
    int w = 1, h = 1;
    SDL_GetWindowSize(s.window, &w, &h);
    float sx = static_cast<float>(s.pixelWidth) / static_cast<float>(w > 0 ? w : 1);
    float sy = static_cast<float>(s.pixelHeight) / static_cast<float>(h > 0 ? h : 1);
    // Bottom-left origin: the top row of pixels is height − 1.
    return {static_cast<float>(x) * sx, static_cast<float>(s.pixelHeight - 1) - static_cast<float>(y) * sy};
}

// SDL gives finger positions as fractions of the window, so they scale by the pixel size directly.
// On 1600 × 1200 pixels, (0.5, 0.5) becomes (800, 599).
Vec2 FingerToPixels(const detail::WindowState& s, float x, float y) {
    return {x * static_cast<float>(s.pixelWidth), static_cast<float>(s.pixelHeight - 1) - y * static_cast<float>(s.pixelHeight)};
}

}  // namespace

Window::Window() : state_(std::make_unique<detail::WindowState>()) {}

Window::~Window() {
    if (!state_) return;
    // The renderer's GL objects go while the context is still current.
    if (state_->context) {
        SDL_GL_MakeCurrent(state_->window, state_->context);
        // Left to ordinary member destruction, this would happen after the body had already
        // deleted the context.
        presenter_.reset();
        SDL_GL_DeleteContext(state_->context);
    }
    if (state_->window) SDL_DestroyWindow(state_->window);
    // Balances the SDL_InitSubSystem in Open, and is skipped when that call failed.
    if (state_->videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// The half-built window is owned from the start, so each early return runs the destructor, which
// undoes just what was reached. The caller gets null and the reason in `error`.
std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
    KeepTheHeapBetweenFrames();
    std::unique_ptr<Window> window(new Window());
    detail::WindowState& s = *window->state_;
    // A touch is one pointer, not a touch and a mouse click.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError() +
                " (no display? set SDL_VIDEODRIVER=offscreen to draw without one)";
        return nullptr;
    }
#ifdef __EMSCRIPTEN__
    // The page's own listeners deliver the pointer (see BrowserPage): SDL rounds the browser's
    // positions to whole CSS pixels, which bends every drag a little.
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, SDL_MOUSEMOTION, SDL_FINGERDOWN, SDL_FINGERUP,
                        SDL_FINGERMOTION}) {
        // SDL drops ignored types before they reach the queue, so the browser's pointer is not
        // delivered twice.
        SDL_EventState(type, SDL_IGNORE);
    }
#endif
    s.videoStarted = true;
    s.driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "unknown";

    // Desktop GL first, then ES (or the other way round); each with multisampling first.
    std::vector<ContextAttempt> attempts;
#ifdef __EMSCRIPTEN__
    // A browser offers WebGL 2, which is GL ES 3.0.
    const std::initializer_list<bool> profiles = {true};
#else
    // With preferEs off and 4 samples asked for, the attempts are GL with 4, GL with 0, ES with 4,
    // ES with 0.
    const std::initializer_list<bool> profiles = {options.preferEs, !options.preferEs};
#endif
    for (bool es : profiles) {
        if (options.msaaSamples > 0) attempts.push_back({es, options.msaaSamples});
        attempts.push_back({es, 0});
    }
    // Gathers why each attempt failed, since the last refusal alone may not explain the problem.
    std::string reasons;
    bool opened = false;
    for (const ContextAttempt& a : attempts) {
        std::string why;
        if (TryContext(s, options, a, why)) {
            opened = true;
            s.es = a.es;
            break;
        }
        reasons += std::string(reasons.empty() ? "" : "; ") + (a.es ? "GL ES 3.0" : "GL 3.3 core") +
                   (a.samples > 0 ? " with multisampling" : "") + ": " + why;
    }
    if (!opened) {
        error = "cannot create an OpenGL context with the " + s.driver + " video driver (" + reasons + ")";
        return nullptr;
    }
    // SDL returns 0 when the interval is accepted; a refusal leaves the window usable and is only
    // recorded.
    s.vsync = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!options.vsync) SDL_GL_SetSwapInterval(0);
    // The drawable size, not the requested one: with high-DPI allowed the two can differ.
    SDL_GL_GetDrawableSize(s.window, &s.pixelWidth, &s.pixelHeight);
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    s.glDescription = std::string(version ? version : "?") + " on " + (renderer ? renderer : "?");

    // Needs the context that TryContext left current, because the renderer's Init builds GPU
    // objects.
    window->presenter_ = std::make_unique<ScenePresenter>(*window);
    window->presenter_->SetOverlayVisible(options.debugOverlay);
    window->presenter_->SetQuality(options.quality);
    std::string why;
    if (!window->presenter_->Renderer().Init(why)) {
        error = "cannot set up the renderer on " + s.glDescription + ": " + why;
        return nullptr;
    }
    Log::Infof("window: %dx%d pixels, %s driver, %s%s", s.pixelWidth, s.pixelHeight, s.driver.c_str(),
               s.glDescription.c_str(), s.vsync ? ", vsync" : "");
    return window;
}

int Window::PixelWidth() const { return state_->pixelWidth; }
int Window::PixelHeight() const { return state_->pixelHeight; }
bool Window::VsyncOn() const { return state_->vsync; }
const std::string& Window::VideoDriver() const { return state_->driver; }
const std::string& Window::GlDescription() const { return state_->glDescription; }
bool Window::IsEs() const { return state_->es; }

// Refreshes the pixel size each time but tells the Device only when it differs from the last
// report, so it is cheap to call every pump.
void Window::SyncScreenSize(Runtime& runtime) {
    detail::WindowState& s = *state_;
    SDL_GL_GetDrawableSize(s.window, &s.pixelWidth, &s.pixelHeight);
    if (s.pixelWidth == s.reportedWidth && s.pixelHeight == s.reportedHeight) return;
    s.reportedWidth = s.pixelWidth;
    s.reportedHeight = s.pixelHeight;
    runtime.GetDevice().SetScreenSize(s.pixelWidth, s.pixelHeight);
#ifdef __EMSCRIPTEN__
    runtime.GetDevice().SetSafeArea(detail::BrowserSafeArea(s.pixelWidth, s.pixelHeight));
#endif
}

// Drains the whole SDL queue into the runtime and returns false once a quit was seen. Events
// behind the quit are still handled.
bool Window::PumpEvents(Runtime& runtime) {
    detail::WindowState& s = *state_;
    // Comes first so that the Device knows the size before any pointer position computed from it
    // is queued.
    SyncScreenSize(runtime);
    Input& input = runtime.GetInput();
    bool keepRunning = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: keepRunning = false; break;
            case SDL_MOUSEBUTTONDOWN:
                // Mouse events that SDL makes up from touches are dropped, as the finger cases
                // already report those touches.
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
                    input.QueuePointerDown(MouseToPixels(s, e.button.x, e.button.y));
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
                    input.QueuePointerUp(MouseToPixels(s, e.button.x, e.button.y));
                }
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID) input.QueuePointerMove(MouseToPixels(s, e.motion.x, e.motion.y));
                break;
            case SDL_FINGERDOWN:
                // The first finger down is the pointer until it lifts; others are ignored.
                if (!s.haveFinger) {
                    s.haveFinger = true;
                    s.finger = e.tfinger.fingerId;
                    input.QueuePointerDown(FingerToPixels(s, e.tfinger.x, e.tfinger.y));
                }
                break;
            case SDL_FINGERMOTION:
                if (s.haveFinger && e.tfinger.fingerId == s.finger) {
                    input.QueuePointerMove(FingerToPixels(s, e.tfinger.x, e.tfinger.y));
                }
                break;
            case SDL_FINGERUP:
                // Only the tracked finger releases the pointer. If A goes down, then B, lifting B
                // does nothing; once A lifts, B stays ignored and the next finger to go down takes
                // over.
                if (s.haveFinger && e.tfinger.fingerId == s.finger) {
                    s.haveFinger = false;
                    input.QueuePointerUp(FingerToPixels(s, e.tfinger.x, e.tfinger.y));
                }
                break;
            case SDL_TEXTINPUT: input.QueueText(e.text.text); break;
            case SDL_KEYDOWN:
                switch (e.key.keysym.sym) {
                    case SDLK_RETURN:
                    case SDLK_KP_ENTER: input.QueueKey(Input::kKeyEnter); break;
                    case SDLK_BACKSPACE: input.QueueKey(Input::kKeyBackspace); break;
                    case SDLK_ESCAPE:
                    // Android's back button acts as Escape.
                    case SDLK_AC_BACK: input.QueueKey(Input::kKeyEscape); break;
                    case SDLK_F3:
                        // Key repeats are skipped, or holding the key would flicker the overlay.
                        // The other keys accept repeats, so a held Backspace keeps deleting.
                        if (e.key.repeat == 0) presenter_->ToggleOverlay();
                        break;
                    default: break;
                }
                break;
            case SDL_APP_WILLENTERBACKGROUND:
            case SDL_APP_DIDENTERBACKGROUND:
                // One switch to the background can send both events; the flag lets only the first
                // through.
                if (!s.inBackground) {
                    s.inBackground = true;
                    runtime.EnterBackground();
                }
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                if (s.inBackground) {
                    s.inBackground = false;
                    runtime.EnterForeground();
                }
                break;
            case SDL_WINDOWEVENT:
                // Minimizing counts as going to the background. The same flag guards it, so a
                // platform that sends both kinds of event still causes one EnterBackground and one
                // EnterForeground.
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && !s.inBackground) {
                    s.inBackground = true;
                    runtime.EnterBackground();
                } else if (e.window.event == SDL_WINDOWEVENT_RESTORED && s.inBackground) {
                    s.inBackground = false;
                    runtime.EnterForeground();
                } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    // Syncing at once lets pointer events later in the same batch map with the new
                    // size.
                    SyncScreenSize(runtime);
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    // Losing focus is reported by itself and leaves the background flag alone,
                    // since the window may still be visible.
                    runtime.LoseFocus();
                }
                break;
            default: break;
        }
    }
    return keepRunning;
}

void Window::Present(Runtime& runtime) { presenter_->Present(runtime); }

// SDL sends the text events that PumpEvents queues only while text input is started; on phones
// this also shows or hides the on-screen keyboard.
void Window::SetTextInputActive(bool active) {
    if (active) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

void Window::SwapBuffers() { SDL_GL_SwapWindow(state_->window); }

// Blocks until the GPU has completed all the commands issued so far.
void Window::Finish() { glFinish(); }

// Copies the back buffer into `rgb` as tightly packed RGB rows, top row first. Call it after
// drawing and before SwapBuffers, because a swap leaves the back buffer's content undefined.
// `error` may be null.
bool Window::ReadPixels(std::vector<uint8_t>& rgb, std::string* error) {
    detail::WindowState& s = *state_;
    int w = s.pixelWidth, h = s.pixelHeight;
    if (w <= 0 || h <= 0) {
        if (error) *error = "the window has no pixels";
        return false;
    }
    size_t pixels = static_cast<size_t>(w) * static_cast<size_t>(h);
    size_t row = static_cast<size_t>(w) * 3;
    // The RGBA buffer is kept in the state, so repeated captures of the same size reuse its
    // memory.
    s.screenshot.resize(pixels * 4);
    uint8_t* raw = s.screenshot.data();
    // GL errors stay queued until read. Emptying the queue first keeps an older error from being
    // blamed on this read.
    while (glGetError() != GL_NO_ERROR) {
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    // RGBA is the one read format every GL and GL ES must offer.
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw);
    if (glGetError() != GL_NO_ERROR) {
        if (error) *error = "the framebuffer cannot be read back";
        return false;
    }
    // GL reads bottom-up; pictures go top-down, and the alpha of a window means nothing.
    rgb.resize(pixels * 3);
    for (int y = 0; y < h; ++y) {
        // With h = 600, output row 0 comes from GL row 599 and output row 599 from GL row 0.
        const uint8_t* from = raw + static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) * 4;
        uint8_t* to = rgb.data() + static_cast<size_t>(y) * row;
        for (int x = 0; x < w; ++x, from += 4, to += 3) {
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
        }
    }
    return true;
}

// Captures through ReadPixels and writes the result as PNG. `error` receives the reason of
// whichever step failed, and the same limit on timing applies: before the swap.
bool Window::SaveScreenshot(const std::string& pngPath, std::string* error) {
    std::vector<uint8_t> rgb;
    if (!ReadPixels(rgb, error)) return false;
    // ReadPixels leaves the stored size alone, so these dimensions match the rows it has just
    // filled.
    const int w = state_->pixelWidth, h = state_->pixelHeight;
    std::string reason;
    if (ImageEncoder::WritePng(pngPath, w, h, rgb.data(), reason)) return true;
    if (error) *error = reason;
    return false;
}

}  // namespace Engine
