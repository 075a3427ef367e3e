/*
 * Runs the options menu and its three flags. The button, the timeout and re-enabling all go
 * through OpenCloseSwitch, which keeps the open state and the animation in step. Opening starts
 * Countdown, which drains _time frame by frame, while flag presses refill it.
 */
#include "ui/Options.h"

#include "platform/core/Runtime.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/ui/Graphic.h"

namespace OrvekGames::UI {

JELLY_COMPONENT(Options, "Options");

void Options::DescribeFields(Engine::TypeBuilder<Options>& t) {
    t.Field("_menuAnimation", &Options::_menuAnimation)
        .Field("_optionsButton", &Options::_optionsButton)
        .Field("_bgmButton", &Options::_bgmButton)
        .Field("_sfxButton", &Options::_sfxButton)
        .Field("_vibrationButton", &Options::_vibrationButton)
        .Field("_adsButton", &Options::_adsButton)
        .Field("_offColor", &Options::_offColor)
        .Field("_activeColor", &Options::_activeColor);
}

void Options::OnStart() {
    if (_optionsButton) _optionsButton->OnClick().Subscribe([this] { OpenCloseSwitch(); });
    if (_bgmButton) _bgmButton->OnClick().Subscribe([this] { FlipFlag(*_bgmButton, s_bgm); });
    if (_vibrationButton) _vibrationButton->OnClick().Subscribe([this] { FlipFlag(*_vibrationButton, s_vibro); });
    if (_sfxButton) _sfxButton->OnClick().Subscribe([this] { FlipFlag(*_sfxButton, s_sfx); });
}

// A menu left open when its screen went away comes back closed.
void Options::OnEnable() {
    if (_isOpened) OpenCloseSwitch();
}

void Options::OnDestroy() {
    // A newer menu may have registered itself already; its pointer must survive this one's end.
    if (s_instance == this) s_instance = nullptr;
}

void Options::OpenCloseSwitch() {
    const bool wasOpen = _isOpened;
    _isOpened = !_isOpened;
    if (_menuAnimation) _menuAnimation->Play(wasOpen ? OPTION_CLOSE : OPTION_OPEN);
    if (_isOpened) {
        _time = kOpenSeconds;
        // A countdown outlives a manual close, so a quick reopening would leave two draining _time
        // at double speed.
        if (countdown) countdown.Stop();
        countdown = StartTask(Countdown());
    }
}

void Options::FlipFlag(Engine::Button& button, bool& flag) {
    // Reads the flag before it flips: a flag that is on gets the off colour.
    if (Engine::Graphic* picture = button.TargetGraphic()) picture->SetColor(flag ? _offColor : _activeColor);
    flag = !flag;
    _time = kOpenSeconds;
    OnSettingsChanged.Raise();
}

Engine::TimedTask Options::Countdown() {
    for (;;) {
        co_await Engine::EndOfFrame();
        if (_time > 0.0f) {
            _time -= GetRuntime().Clock().DeltaTime();
            continue;
        }
        // The player may have closed the menu meanwhile; switching then would open it again.
        if (_isOpened) OpenCloseSwitch();
        co_return;
    }
}

}  // namespace OrvekGames::UI
