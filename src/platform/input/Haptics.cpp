/*
 * Finds one rumble-capable output through SDL and routes the device's vibration requests to it.
 * The constructor tries haptic devices first and game controllers only if none works, then
 * registers a callback that leads to Rumble. The destructor undoes this in reverse, so the Device
 * must outlive this object.
 */
#include "platform/input/Haptics.h"

#include <SDL.h>

#include "platform/device/Device.h"
#include "platform/device/Log.h"

namespace Engine {

namespace {
constexpr float kRumbleStrength = 0.75f;
// 0xC000 of 0xFFFF is about 0.75, matching the strength used for haptic devices.
constexpr Uint16 kControllerStrength = 0xC000;
}  // namespace

struct Haptics::Impl {
    SDL_Haptic* haptic = nullptr;
    SDL_GameController* controller = nullptr;
    // Flags of the subsystems started here, so the destructor quits just those. A subsystem that
    // yielded no device stays started until then.
    Uint32 subsystems = 0;
};

Haptics::Haptics(Device& target) : device(target), impl(std::make_unique<Impl>()) {
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0) {
        impl->subsystems |= SDL_INIT_HAPTIC;
        for (int i = 0; i < SDL_NumHaptics() && impl->haptic == nullptr; ++i) {
            SDL_Haptic* haptic = SDL_HapticOpen(i);
            // Opening is not enough: a device that cannot set up simple rumble is closed again and
            // the search goes on.
            if (haptic != nullptr && SDL_HapticRumbleInit(haptic) == 0) {
                impl->haptic = haptic;
                const char* hapticName = SDL_HapticName(i);
                name = hapticName != nullptr ? hapticName : "haptic device";
            } else if (haptic != nullptr) {
                SDL_HapticClose(haptic);
            }
        }
    }
    if (impl->haptic == nullptr && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
        impl->subsystems |= SDL_INIT_GAMECONTROLLER;
        for (int i = 0; i < SDL_NumJoysticks() && impl->controller == nullptr; ++i) {
            if (!SDL_IsGameController(i)) continue;
            SDL_GameController* controller = SDL_GameControllerOpen(i);
            if (controller != nullptr && SDL_GameControllerHasRumble(controller)) {
                impl->controller = controller;
                const char* controllerName = SDL_GameControllerName(controller);
                name = controllerName != nullptr ? controllerName : "game controller";
            } else if (controller != nullptr) {
                SDL_GameControllerClose(controller);
            }
        }
    }
    if (HasRumble()) {
        Log::Infof("haptics: vibrating through %s", name.c_str());
        // The callback captures this, which is why copying is disabled and the destructor has to
        // unbind it.
        device.SetVibrationBackend([this](int milliseconds) { Rumble(milliseconds); });
    }
}

Haptics::~Haptics() {
    // The backend goes first so no request can reach a closed device, and the devices are closed
    // before their subsystems quit.
    if (HasRumble()) device.SetVibrationBackend({});
    if (impl->haptic != nullptr) SDL_HapticClose(impl->haptic);
    if (impl->controller != nullptr) SDL_GameControllerClose(impl->controller);
    if (impl->subsystems != 0) SDL_QuitSubSystem(impl->subsystems);
}

bool Haptics::HasRumble() const { return impl->haptic != nullptr || impl->controller != nullptr; }

void Haptics::Rumble(int milliseconds) {
    // Checked before the cast, which would turn -1 into 4294967295 milliseconds.
    if (milliseconds <= 0) return;
    const auto length = static_cast<Uint32>(milliseconds);
    if (impl->haptic != nullptr) {
        SDL_HapticRumblePlay(impl->haptic, kRumbleStrength, length);
    } else if (impl->controller != nullptr) {
        SDL_GameControllerRumble(impl->controller, kControllerStrength, kControllerStrength, length);
    }
}

}  // namespace Engine
