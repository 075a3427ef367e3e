#pragma once

#include <memory>
#include <vector>

#include "core/ManagersContainer.h"
#include "data/HelpData.h"
#include "platform/object/Ref.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Component.h"
#include "platform/tasks/Signal.h"
#include "ui/GoalMarker.h"
#include "ui/PlayerUI.h"
#include "ui/SettingUI.h"

namespace OrvekGames::Player {
class AimGuide;
class PlayerController;
}  // namespace OrvekGames::Player

namespace OrvekGames {

/// What helps a new player find their way, beside the game flow: the aim guide switch (saved in
/// the help record, applied to the character's input), the room's hint line and shown drag, the
/// opening view of the friend the first time a room is played (remembered in the save), and the
/// edge markers while the room is played. None of it changes what the character does: the guide is
/// off unless switched on, and the opening view moves only the camera.
class PlayHelp : public Engine::Component {
public:
    // Set in the editor.
    Engine::Ref<ManagersContainer> container;
    Engine::Ref<UI::SettingUI> settingUI;    // optional: the guide's switch
    Engine::Ref<UI::PlayerUI> playerUI;      // optional: the hint
    Engine::Ref<UI::GoalMarker> goalMarker;  // optional

    /// The record as loaded at the start (defaults before).
    const Data::HelpData& GetHelpData() const { return *helpData; }
    /// Switches the aim guide and saves the record.
    void SetAimGuide(bool isOn);

    static void DescribeFields(Engine::TypeBuilder<PlayHelp>& t);

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    void OnPlay();
    void OnRoomEnded();
    void ApplyAimGuide();
    void Save();
    Player::PlayerController* Controller() const;

    std::shared_ptr<Data::HelpData> helpData = std::make_shared<Data::HelpData>();
    Engine::Ref<Player::AimGuide> aimGuide;
    bool demonstrating = false;
    std::vector<Engine::ScopedConnection> connections;
};

}  // namespace OrvekGames
