#pragma once

#include "platform/object/Ref.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneNode.h"
#include "platform/tasks/Signal.h"
#include "platform/ui/Button.h"

namespace OrvekGames::UI {

/// The HUD's pause: a button shown while a room is in play, and a small panel with Resume, Restart
/// room, "Show me" (the room again with its line shown) and Home. While the panel is open the game's clock stands still (time scale 0), so the
/// physics, the room's clock and every timed effect wait. The game also pauses itself when the
/// window loses focus or the app goes to the background during play.
class PauseUI : public Engine::Component {
public:
    // Set in the editor.
    Engine::Ref<Engine::Button> pauseButton;
    Engine::Ref<Engine::SceneNode> panel;
    Engine::Ref<Engine::Button> resumeButton;
    Engine::Ref<Engine::Button> restartButton;
    Engine::Ref<Engine::Button> homeButton;
    Engine::Ref<Engine::Button> showMeButton;  // optional

    Engine::Signal<> OnRestart;  // the room again from its start, the game running
    Engine::Signal<> OnHome;     // the start screen of the same room
    Engine::Signal<> OnShowMe;   // the room again from its start with its line shown, the game running

    /// Play started (the pause button shows) or ended (it goes, and an open panel closes).
    void SetPlaying(bool playing);
    /// Stops the game's clock and opens the panel; does nothing outside play.
    void Pause();
    /// Closes the panel and lets the game's clock run again.
    void Resume();
    bool IsPaused() const { return paused; }
    bool IsPlaying() const { return playing; }

    static void DescribeFields(Engine::TypeBuilder<PauseUI>& t);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void Leave(Engine::Signal<>& signal);
    void ShowPanel(bool show);

    bool playing = false;
    bool paused = false;
    Engine::ScopedConnection focusLost;
};

}  // namespace OrvekGames::UI
