#pragma once

#include "platform/math/Rgba.h"
#include "platform/object/Ref.h"
#include "platform/reflect/Reflect.h"
#include "platform/render/Animation.h"
#include "platform/scene/Component.h"
#include "platform/tasks/Signal.h"
#include "platform/tasks/TimedTask.h"
#include "platform/ui/Button.h"

namespace OrvekGames::UI {

/// A self-contained options menu: its button opens or closes a small menu by animation, and three buttons
/// flip process-wide music, effects and vibration flags. An open menu closes itself 5 seconds after it
/// opened or after the last flag press. The game's own settings are the settings panel's; nothing reads
/// these flags.
class Options : public Engine::Component {
public:
    static constexpr const char* OPTION_OPEN = "OptionsOpen";
    static constexpr const char* OPTION_CLOSE = "OptionsClose";
    static constexpr float kOpenSeconds = 5.0f;

    static Options* Instance() { return s_instance; }
    static bool SFX() { return s_sfx; }
    static bool BGM() { return s_bgm; }
    static bool Vibro() { return s_vibro; }
    /// Raised after any flag flips.
    static inline Engine::Signal<> OnSettingsChanged;

    Engine::Ref<Engine::Animation> _menuAnimation;
    Engine::Ref<Engine::Button> _optionsButton;
    Engine::Ref<Engine::Button> _bgmButton;
    Engine::Ref<Engine::Button> _sfxButton;
    Engine::Ref<Engine::Button> _vibrationButton;
    Engine::Ref<Engine::Button> _adsButton;  // no behaviour
    Engine::Rgba _offColor{0.55f, 0.55f, 0.6f, 1.0f};
    Engine::Rgba _activeColor = Engine::Rgba::White();

    bool IsOpened() const { return _isOpened; }
    /// Opens a closed menu (with a fresh 5-second countdown) or closes an open one.
    void OpenCloseSwitch();

    static void DescribeFields(Engine::TypeBuilder<Options>& t);

protected:
    void OnCreate() override { s_instance = this; }
    void OnStart() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void FlipFlag(Engine::Button& button, bool& flag);
    Engine::TimedTask Countdown();

    static inline Options* s_instance = nullptr;
    static inline bool s_sfx = true;
    static inline bool s_bgm = true;
    static inline bool s_vibro = true;

    bool _isOpened = false;
    float _time = kOpenSeconds;
    Engine::TimedTask countdown;
};

}  // namespace OrvekGames::UI
