/*
 * Reports screen, version, time and country, and carries out requests to open an address or
 * vibrate. Both requests are recorded before any check, so refused addresses and zero lengths show
 * up in the records too. The country is looked for in SDL's preferred locales first and in the
 * environment after that, and CountryFromLocaleName judges both.
 */
#include "platform/device/Device.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <cctype>
#include <cstdlib>

#include "platform/device/Log.h"

#ifndef JELLY_VERSION
// Used when the build defines no version of its own.
#define JELLY_VERSION "0.0.0"
#endif

namespace Engine {

namespace {

std::string Lowercase(std::string text) {
    // std::tolower is undefined for negative values other than EOF, which non-ASCII bytes become
    // where char is signed, hence the cast.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool HasOpenableScheme(const std::string& url) {
    const size_t colon = url.find(':');
    if (colon == std::string::npos) return false;
    // Schemes ignore case, so the comparison is made in lower case; an address without a colon has
    // already been refused.
    const std::string scheme = Lowercase(url.substr(0, colon));
    return scheme == "http" || scheme == "https" || scheme == "mailto";
}

bool HasControlOrSpace(const std::string& url) {
    for (char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        // Covers space, tab, line breaks and delete. The unsigned byte matters: as signed values,
        // UTF-8 bytes from 0x80 up would be negative and count as control characters.
        if (byte <= 0x20 || byte == 0x7F) return true;
    }
    return false;
}

bool IsCountryPart(const std::string& part) {
    // ISO 3166 letters ("US") or a UN M.49 region number ("419").
    size_t letters = 0, digits = 0;
    for (char c : part) {
        const auto byte = static_cast<unsigned char>(c);
        letters += std::isalpha(byte) ? 1 : 0;
        digits += std::isdigit(byte) ? 1 : 0;
    }
    // The size must match the count as well, so a mixed part such as "U1" is not a country.
    return (part.size() == 2 && letters == 2) || (part.size() == 3 && digits == 3);
}

std::string EnvironmentLocale() {
    // The POSIX order of precedence: LC_ALL overrides LANG.
    for (const char* name : {"LC_ALL", "LANG"}) {
        // A variable set to an empty string counts as unset, so an empty LC_ALL still lets LANG
        // decide.
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return value;
    }
    return {};
}

std::string SdlPreferredCountry() {
#if SDL_VERSION_ATLEAST(2, 0, 14)
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (locales == nullptr) return {};
    std::string country;
    for (const SDL_Locale* locale = locales; locale->language != nullptr; ++locale) {
        if (locale->country != nullptr && *locale->country != '\0') {
            // CountryFromLocaleName skips the text before the first separator, so a dummy language
            // goes in front to give SDL's country the same check and upper-casing.
            country = Device::CountryFromLocaleName(std::string("xx_") + locale->country);
            // Leaves the loop rather than the function, so that the list is still freed below.
            if (!country.empty()) break;
        }
    }
    SDL_free(locales);
    return country;
#else
    return {};
#endif
}

}  // namespace

Device::Device()
    : safeArea{0.0f, 0.0f, static_cast<float>(kHeadlessWidth), static_cast<float>(kHeadlessHeight)} {
    // Every arm shot may vibrate: the record never grows during a session's first thousands.
    vibrations.reserve(4096);
}

void Device::SetScreenSize(int width, int height) {
    screenWidth = width;
    screenHeight = height;
    safeArea = PixelRect{0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
}

std::string Device::PlatformName() const {
    return SDL_GetPlatform();
}

std::string Device::AppVersion() const {
    return JELLY_VERSION;
}

bool Device::OpenUrl(const std::string& url) {
    openedUrls.push_back(url);
    // Checked before the headless return, so a headless run refuses the same addresses as a
    // windowed one.
    if (!HasOpenableScheme(url) || HasControlOrSpace(url)) {
        Log::Error("Refusing to open the address \"" + url +
                   "\": only http, https and mailto addresses are opened");
        return false;
    }
    if (headless) return true;
#if defined(__EMSCRIPTEN__)
    // A new tab that cannot reach back into the game's page.
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener,noreferrer"); }, url.c_str());
    return true;
#elif SDL_VERSION_ATLEAST(2, 0, 14)
    // SDL starts the desktop's opener directly with the address as one argument: no shell parses it.
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Error("Could not open the address \"" + url + "\": " + SDL_GetError());
        return false;
    }
    return true;
#else
    Log::Error("Opening addresses needs SDL 2.0.14 or newer; not opened: " + url);
    return false;
#endif
}

void Device::Vibrate(int milliseconds) {
    vibrations.push_back(milliseconds);
    if (vibrationBackend && milliseconds > 0) vibrationBackend(milliseconds);
}

void Device::ClearRecords() {
    openedUrls.clear();
    vibrations.clear();
}

UtcDateTime Device::UtcNow() const {
    // The qualified name picks the free function; a plain UtcNow() here would call this method
    // again without end.
    return utcNowSource ? utcNowSource() : Engine::UtcNow();
}

std::string Device::PreferredCountryCode() const {
    std::string country = SdlPreferredCountry();
    if (country.empty()) country = CountryFromLocaleName(EnvironmentLocale());
    return country;
}

std::string Device::CountryFromLocaleName(const std::string& localeName) {
    // language[_territory][.codeset][@modifier], with '-' accepted in place of '_' (BCP 47 tags).
    std::string name = localeName.substr(0, localeName.find_first_of(".@"));
    // The search starts at the first separator because a two-letter language such as "en" would
    // otherwise pass for a country. Later parts are tried in turn: in "zh-Hant-TW", "Hant" fails
    // on its length and "TW" is returned.
    size_t start = name.find_first_of("_-");
    while (start != std::string::npos) {
        const size_t end = name.find_first_of("_-", start + 1);
        const std::string part =
            name.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
        if (IsCountryPart(part)) {
            std::string upper = part;
            for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            return upper;
        }
        start = end;
    }
    return {};
}

}  // namespace Engine
