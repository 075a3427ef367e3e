#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Resources;
class Window;
}  // namespace Engine

namespace ContactSheet {

/// Rooms drawn as the start screen shows them, one after another in one window: the whole game scene
/// loaded with the room as the saved progress, so the camera waits at the room's pivot under the start
/// screen's badge and buttons. Each room gets a fresh runtime over one shared resource cache.
class StartView {
public:
    /// Something a player must see on the start screen (a star, the friend, the character), where it is
    /// and what of the start screen hides it.
    struct Mark {
        std::string what;
        float x = 0, y = 0;    // its centre in window pixels, from the top-left
        float radius = 0;      // half its size on the screen, pixels
        std::string hiddenBy;  // the start screen's control on top of it, "the screen's edge", or "" when clear
    };

    struct Settings {
        std::string assets;
        int width = 540;  // the window, in pixels
        int height = 960;
        int frames = 30;  // played before the picture (the screen's entrance has settled by then)
    };

    /// Opens the window (SDL's offscreen driver needs no display); null with the reason otherwise.
    static std::unique_ptr<StartView> Open(const Settings& settings, std::string& error);
    ~StartView();
    StartView(const StartView&) = delete;
    StartView& operator=(const StartView&) = delete;

    /// Loads `room` and draws its start view: `withScreen` gets the frame with the start screen on top,
    /// `bare` (when given) the same frame without any UI; rows top-down, three bytes a pixel. False with
    /// the reason when the room does not load (the game would have played room 1 instead).
    /// `marks` gets the room's stars, friend and character as they show on that frame.
    bool Capture(int room, std::vector<uint8_t>& withScreen, std::vector<uint8_t>* bare, std::vector<Mark>& marks,
                 std::string& error);

    int Width() const;
    int Height() const;

private:
    StartView(const Settings& settings, std::unique_ptr<Engine::Window> window);

    Settings settings;
    std::unique_ptr<Engine::Window> window;
    std::shared_ptr<Engine::Resources> resources;
};

}  // namespace ContactSheet
