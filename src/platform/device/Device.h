#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/device/Clock.h"

namespace Engine {

/// A rectangle in screen pixels with its origin at the bottom-left corner of the screen.
struct PixelRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    bool operator==(const PixelRect&) const = default;
};

/// Facts about the device and the services it offers the game. Owned by the runtime (one per run, not a
/// global). Starts headless: a portrait 1080x1920 screen, no browser, no haptics; the window code calls
/// SetHeadless(false) and SetScreenSize when it opens. Every URL and vibration request is recorded so tests
/// can read them.
class Device {
public:
    static constexpr int kHeadlessWidth = 1080;
    static constexpr int kHeadlessHeight = 1920;

    Device();

    /// Headless devices record URL requests without opening anything.
    void SetHeadless(bool isHeadless) { headless = isHeadless; }
    bool IsHeadless() const { return headless; }

    int ScreenWidth() const { return screenWidth; }
    int ScreenHeight() const { return screenHeight; }
    /// The part of the screen not covered by notches or system bars; the full screen unless set.
    const PixelRect& SafeArea() const { return safeArea; }

    /// Sets the screen size in pixels; the safe area becomes the whole screen.
    void SetScreenSize(int width, int height);
    /// Sets the safe area (call after SetScreenSize).
    void SetSafeArea(const PixelRect& area) { safeArea = area; }

    /// "Linux", "Android", "Windows", "Mac OS X", "iOS", "Emscripten", ...
    std::string PlatformName() const;
    /// The version the game was built as, e.g. "0.1.0".
    std::string AppVersion() const;

    /// Records the address, then (unless headless) asks the system browser to open it. Only http, https
    /// and mailto addresses without control characters are opened; anything else is refused and logged.
    /// Returns false when refused or when the system could not open it.
    bool OpenUrl(const std::string& url);
    /// Every address passed to OpenUrl, oldest first.
    const std::vector<std::string>& OpenedUrls() const { return openedUrls; }

    /// Records the request and hands it to the haptics backend when one is bound.
    void Vibrate(int milliseconds);
    /// Every length passed to Vibrate, oldest first.
    const std::vector<int>& Vibrations() const { return vibrations; }
    /// Binds the haptics backend (the presentation layer sets it; an empty function unbinds it).
    void SetVibrationBackend(std::function<void(int milliseconds)> backend) {
        vibrationBackend = std::move(backend);
    }

    /// Forgets the recorded URLs and vibrations.
    void ClearRecords();

    /// The current UTC calendar reading: the system clock unless a source is set.
    UtcDateTime UtcNow() const;
    /// Replaces the clock behind UtcNow (tests fix or advance "now"); an empty function restores it.
    void SetUtcNowSource(std::function<UtcDateTime()> source) { utcNowSource = std::move(source); }

    /// The two-letter (or three-digit) country of the user's preferred locale in upper case, "US" for
    /// "en_US.UTF-8"; empty when the locale names no country.
    std::string PreferredCountryCode() const;

    /// The country part of a locale name: "en_US.UTF-8" -> "US", "pt-br" -> "BR", "es_419" -> "419",
    /// "de_DE@euro" -> "DE", "C" or "en" -> "".
    static std::string CountryFromLocaleName(const std::string& localeName);

private:
    bool headless = true;
    int screenWidth = kHeadlessWidth;
    int screenHeight = kHeadlessHeight;
    PixelRect safeArea;
    std::vector<std::string> openedUrls;
    std::vector<int> vibrations;
    std::function<void(int)> vibrationBackend;
    std::function<UtcDateTime()> utcNowSource;
};

}  // namespace Engine
