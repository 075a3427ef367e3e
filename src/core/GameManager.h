#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "config/GameConfig.h"
#include "config/LevelResult.h"
#include "core/IGameManager.h"
#include "core/ManagersContainer.h"
#include "core/RoomSession.h"
#include "gameplay/LevelManager.h"
#include "platform/object/Ref.h"
#include "platform/reflect/Asset.h"
#include "platform/reflect/Reflect.h"
#include "platform/tasks/Signal.h"
#include "platform/tasks/TimedTask.h"

namespace Engine {
class AudioSource;
}
namespace OrvekGames::Analytics {
class SimpleAnalyticsManager;
}
namespace OrvekGames::Player {
class PlayerManager;
}
namespace OrvekGames::Audio {
class IAudioManager;
}

namespace OrvekGames {

/// Wires the whole game together. A fresh one comes with every load of the game scene: on its creation
/// it loads the saved records, initialises the managers in a fixed order, loads the room to play and
/// leaves the start screen showing. The room itself is played through a RoomSession, which works out
/// the result; the game manager turns the session's end of the room into best stars, saved records and
/// the level-end screens, and moving on always reloads the scene (the room chosen for the next load
/// rides across it on Data::NextLoad).
class GameManager final : public IGameManager<GameConfig, ManagersContainer> {
public:
    // Set in the editor.
    Engine::Asset<GameConfig> gameConfig;
    Engine::Ref<ManagersContainer> container;
    Engine::Ref<Analytics::SimpleAnalyticsManager> simpleAnalytics;  // optional: no room reports without it

    /// The country lookup: after one frame, the country of the device's preferred locale is passed to
    /// `callBack` when a flag carries its name; otherwise the task ends without calling back.
    Engine::TimedTask SetCountry(std::function<void(const std::string&)> callBack);

    /// The record of the room this scene plays (null before the start-up has read it).
    const std::shared_ptr<Data::LevelData>& GetLevelData() const { return levelData; }
    /// The room played in this scene (null before the start-up loaded it).
    const GamePlay::RoomSession* GetSession() const { return session.get(); }
    /// The root of the room played in this scene (null before it loaded, or when it failed to).
    GamePlay::LevelManager* GetRoom() const;

    static void DescribeFields(Engine::TypeBuilder<GameManager>& t);

protected:
    void OnCreate() override;

private:
    // The start-up and the room.
    void Init();
    void CheckContainer() const;
    void KeepFirstSettings(Data::IDataManager& dataManager);
    void SubscribeScreens(UI::IMainUI& ui);
    void LoadGame(const std::shared_ptr<Data::LevelData>& record);
    /// `number` when its room file exists, else room 1.
    int32_t PlayableRoom(int32_t number) const;
    /// The record's room, or room 1 when that fails to load; false when neither loads.
    bool LoadRoom();
    void LoadLevel(int32_t number);
    void LoadNextLevel(const GamePlay::LevelResult& levelResult);
    void RequestReload();

    // Feedback, settings, tutorial.
    void InitSound();
    void InitTutorial();
    void OnTutorialStateCompleted(const Data::TutorialStateData& data);
    void SaveTutorial(const Data::TutorialStateData& data);
    void OnTutorialGroupCompleted(const Data::TutorialStateData& data);
    void OnSettingsDataChanged();
    void PlayIfSoundOn(Engine::AudioSource* source);
    void ShakeAndFlash(Player::PlayerManager& player);
    void SubscribeCharacterSounds(Player::PlayerManager& player, Audio::IAudioManager& audio);
    Engine::AudioSource* BackMusic() const;

    // The UI's and the referee's signals.
    void BackFromStore();
    void OpenLeaderboard();
    void OnRoomEnded(const GamePlay::RoomResult& ended);
    void OnPlayerLose();
    void OnLevelPassed();
    void KeepBestStars(int32_t roomNumber, int32_t stars);
    void ReportFinished(bool won);

    // Shorthands over the container and the configuration.
    const GameConfig& Config() const;
    Data::PlayerData& Profile() const;
    Settings::SettingsData& SettingsOf() const;
    GamePlay::LevelResult& Result() const;
    int32_t SkinHealth(const Data::PlayerData& profile) const;
    int32_t ShownSkin(int32_t skinNumber) const;
    UI::IMainUI* MainUI() const;
    void HudRefresh(Data::PlayerData& profile);
    void Vibrate(int32_t milliseconds);

    bool cenSendRecuest = false;  // the country lookup may still be started in this scene
    bool reloaded = false;        // a scene reload was already requested in this scene
    std::shared_ptr<Data::LevelData> levelData;
    std::unique_ptr<GamePlay::RoomSession> session;
    Engine::TimedTask countryLookup;
    std::vector<Engine::ScopedConnection> connections;
    Engine::ScopedConnection tutorialStateConnection;
    uint64_t tutorialSaves = 0;  // tells a group's handler that a later record was saved while it ran
};

}  // namespace OrvekGames
