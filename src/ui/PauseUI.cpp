#include "ui/PauseUI.h"

#include "platform/core/Runtime.h"
#include "platform/reflect/TypeRegistry.h"

namespace OrvekGames::UI {

JELLY_COMPONENT(PauseUI, "PauseUI");

void PauseUI::DescribeFields(Engine::TypeBuilder<PauseUI>& t) {
    t.Field("pauseButton", &PauseUI::pauseButton)
        .Field("panel", &PauseUI::panel)
        .Field("resumeButton", &PauseUI::resumeButton)
        .Field("restartButton", &PauseUI::restartButton)
        .Field("homeButton", &PauseUI::homeButton)
        .Field("showMeButton", &PauseUI::showMeButton);
}

void PauseUI::OnCreate() {
    if (pauseButton) pauseButton->OnClick().Subscribe([this] { Pause(); });
    if (resumeButton) resumeButton->OnClick().Subscribe([this] { Resume(); });
    if (restartButton) restartButton->OnClick().Subscribe([this] { Leave(OnRestart); });
    if (homeButton) homeButton->OnClick().Subscribe([this] { Leave(OnHome); });
    if (showMeButton) showMeButton->OnClick().Subscribe([this] { Leave(OnShowMe); });
    ShowPanel(false);
    focusLost = GetRuntime().OnFocusLost().SubscribeScoped([this] { Pause(); });
}

// The clock is the runtime's and outlives the scene: a scene torn down while paused must not
// leave the next one frozen.
void PauseUI::OnDestroy() {
    if (paused) GetRuntime().MutableClock().SetTimeScale(1.0f);
}

void PauseUI::SetPlaying(bool isPlaying) {
    if (!isPlaying && paused) Resume();
    playing = isPlaying;
    if (pauseButton) pauseButton->Node().SetActive(isPlaying);
}

void PauseUI::Pause() {
    if (!playing || paused) return;
    paused = true;
    GetRuntime().MutableClock().SetTimeScale(0.0f);
    ShowPanel(true);
}

void PauseUI::Resume() {
    if (!paused) return;
    paused = false;
    GetRuntime().MutableClock().SetTimeScale(1.0f);
    ShowPanel(false);
}

// The game runs again before the scene reloads, so the next scene starts with a running clock.
void PauseUI::Leave(Engine::Signal<>& signal) {
    Resume();
    playing = false;
    signal.Raise();
}

void PauseUI::ShowPanel(bool show) {
    if (panel) panel->SetActive(show);
    if (pauseButton) pauseButton->Node().SetActive(playing && !show);
}

}  // namespace OrvekGames::UI
