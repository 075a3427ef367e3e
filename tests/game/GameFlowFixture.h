#pragma once

// A whole game scene over a throw-away content folder: the real managers, the real referee and game
// manager, and small recording stand-ins for the screens, the sounds, the tutorial and the room reports.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "analytics/SimpleAnalyticsManager.h"
#include "audio/IAudioManager.h"
#include "config/GameConfig.h"
#include "config/LevelResult.h"
#include "core/GameManager.h"
#include "core/IManagersContainer.h"
#include "data/LevelData.h"
#include "data/PlayerData.h"
#include "data/SettingsData.h"
#include "platform/core/Runtime.h"
#include "platform/device/LogCapture.h"
#include "platform/reflect/Reflect.h"
#include "tutorial/ITutorialManager.h"
#include "tutorial/ITutorialState.h"
#include "ui/IMainUI.h"

namespace OrvekGames::Testing {

/// Records what the game flow asks of the screens. Like the real facade, a win's level end raises OnWin
/// at once; leaving the level-end screen is up to the test (LeaveLevelEnd).
class FakeMainUI final : public UI::IMainUI {
public:
    // Static, so it outlives the screens and shows how often the scene was loaded. SetUp sets it
    // back to 0, because it would otherwise carry over from one test to the next.
    static inline int created = 0;  // one per scene load

    // A copy of the values at the time of one call, since the player data itself keeps changing
    // afterwards.
    struct HudCall {
        int32_t coins;
        int32_t stars;
        int32_t maxHealth;
        float healt;
    };
    // Holds the callbacks of one level end until the test uses them; the result and number are
    // copied, as their records may change by then.
    struct LevelEnd {
        bool win;
        int32_t number;
        std::function<void()> endShow;
        std::function<void()> onNextLevel;
    };

    // These return the fake's own signals, so a test presses a button by raising, for example,
    // `startGame` directly.
    Engine::Signal<>& OnStartGame() override { return startGame; }
    Engine::Signal<>& OnBackStart() override { return backStart; }
    Engine::Signal<int32_t>& OnLevelClicked() override { return levelClicked; }
    Engine::Signal<>& OnSettingsDataChanged() override { return settingsChanged; }
    Engine::Signal<>& OnPrivacyPolicyButton() override { return privacyPolicy; }
    Engine::Signal<const std::string&>& OnUserDataChanged() override { return userDataChanged; }
    Engine::Signal<>& OnWin() override { return win; }
    Engine::Signal<>& OnOpenLeaderboard() override { return openLeaderboard; }
    Engine::Signal<>& OnRestartRoom() override { return restartRoom; }
    Engine::Signal<>& OnGoHome() override { return goHome; }

    void Init(Data::LevelData& level, Data::PlayerData& player, const GameConfig& config,
              Settings::SettingsData& settings) override {
        // The base must still receive the records, because LevelRecord returns the inherited
        // pointer. The number is also copied, so a test can tell the level at start-up from what
        // the record says later.
        IMainUI::Init(level, player, config, settings);
        initNumber = level.number;
    }
    void HidePlayerControl() override { ++hidePlayerControl; }
    void SetPlayerData(Data::PlayerData& player, int32_t stars, int32_t maxHealth) override {
        hud.push_back({player.coins, stars, maxHealth, player.healt});
    }
    // Keeps a pointer to the game's result without owning it, so later changes to the result are
    // visible through it.
    void SetLevelResult(GamePlay::LevelResult& result) override { levelResult = &result; }
    void ShowDamageFlash() override { ++damageFlashes; }
    void OpenLevelEnd(GamePlay::LevelResult& result, Data::LevelData& level, Data::PlayerData&,
                      std::function<void()> endShow, std::function<void()> onNextLevel) override {
        // Comes before the entry is added, so a handler of OnWin does not yet find this level end
        // in `levelEnds`. A loss raises nothing.
        if (result.win) win.Raise();
        levelEnds.push_back({result.win, level.number, std::move(endShow), std::move(onNextLevel)});
    }
    // Notes the country that was asked for and drops the callback, so nothing waiting for the
    // leaderboard to close will run.
    void ShowLeaderboard(Data::PlayerData&, Settings::SettingsData& settings, std::function<void()>) override {
        leaderboardCountries.push_back(settings.countryName);
    }

    Data::LevelData* LevelRecord() const { return levelData; }
    // Runs the callback of the latest level end only. The entry stays in the list, so a second
    // call without a new level end would run the same callback again.
    void LeaveLevelEnd() {
        ASSERT_FALSE(levelEnds.empty()) << "no level end is open";
        levelEnds.back().onNextLevel();
    }

    int32_t initNumber = 0;
    int hidePlayerControl = 0;
    std::vector<HudCall> hud;
    GamePlay::LevelResult* levelResult = nullptr;
    std::vector<LevelEnd> levelEnds;
    std::vector<std::string> leaderboardCountries;

    int damageFlashes = 0;
    Engine::Signal<> startGame, backStart, settingsChanged, privacyPolicy, win, openLeaderboard, restartRoom, goHome;
    Engine::Signal<int32_t> levelClicked;
    Engine::Signal<const std::string&> userDataChanged;

protected:
    // Counts on creation, before Init, so a screen that is never initialised is counted as well.
    void OnCreate() override { ++created; }
};

/// Sounds as audio sources on child nodes, named by the scene file.
class FakeAudioManager final : public Audio::IAudioManager {
public:
    // Filled from the scene file through DescribeFields. Without the audio part of the content no
    // such component exists at all.
    Engine::Ref<Engine::AudioSource> music, attack, magnet, boom, heal, finish, buttons;

    Engine::AudioSource* GetBackMusic() override { return music.Get(); }
    Engine::AudioSource* GetUIButtons() override { return buttons.Get(); }
    // There is no source for this sound in the fake, so callers get null, as they do for the
    // falling coins.
    Engine::AudioSource* GetDamages() override { return nullptr; }
    Engine::AudioSource* GetEnemyAttack() override { return attack.Get(); }
    Engine::AudioSource* GetBoom() override { return boom.Get(); }
    Engine::AudioSource* GetHeal() override { return heal.Get(); }
    Engine::AudioSource* GetMagnit() override { return magnet.Get(); }
    Engine::AudioSource* GetCoinsDroppings() override { return nullptr; }
    Engine::AudioSource* GetRunnerFinish() override { return finish.Get(); }
    // The same source whatever number is asked for, so tests cannot tell from it which track was
    // chosen.
    Engine::AudioSource* GetBackMusic(int32_t) override { return music.Get(); }
    void PlayGameBackMusic(int32_t) override {}
    void StopGameBackMusic() override {}

    // The names must equal the keys of the audio node in the scene written by WriteContent, since
    // that is how each source is found.
    static void DescribeFields(Engine::TypeBuilder<FakeAudioManager>& t) {
        t.Field("music", &FakeAudioManager::music)
            .Field("attack", &FakeAudioManager::attack)
            .Field("magnet", &FakeAudioManager::magnet)
            .Field("boom", &FakeAudioManager::boom)
            .Field("heal", &FakeAudioManager::heal)
            .Field("finish", &FakeAudioManager::finish)
            .Field("buttons", &FakeAudioManager::buttons);
    }

protected:
    Engine::AudioSource* GetAudio(const Engine::Asset<Engine::AudioClip>&) override { return nullptr; }
};

using GameContainer = IManagersContainer<GameConfig>;

/// A tutorial step that completes when the test says so.
class FakeTutorialStep final : public Tutorial::ITutorialState<GameConfig, GameContainer> {
public:
    // The returned connection is the one to hand to UnsubscribeStateComplited later.
    Engine::SignalConnection SubscribeStateComplited(StateComplitedHandler handler) override {
        return complited.Subscribe(std::move(handler));
    }
    void UnsubscribeStateComplited(Engine::SignalConnection connection) override { complited.Unsubscribe(connection); }
    // Records only whether both pointers were given and keeps neither, so the step never depends
    // on how long they live.
    void Init(const GameConfig* config, GameContainer* container) override {
        ++inits;
        initedWithConfig = config != nullptr;
        initedWithContainer = container != nullptr;
    }
    void StartState() override {
        // Counted before completing, so a handler that runs at once already sees this start. With
        // completeOnStart the signal is raised inside StartState, which tests a manager that must
        // move on before the call has returned.
        ++starts;
        if (completeOnStart) Complete();
    }
    bool IsForceTutorial() override { return false; }
    bool IsReadyOnStart() override { return false; }
    void Complete() { complited.Raise(); }

    int inits = 0;
    int starts = 0;
    bool completeOnStart = false;  // a step whose condition already holds when it starts
    bool initedWithConfig = false;
    bool initedWithContainer = false;

protected:
    void ShowHand(Engine::Vec3) override {}
    void HideHand() override {}

private:
    Engine::Signal<> complited;
};

// Uses the real step handling of its base and only counts the calls to Hide.
class FakeTutorialManager final : public Tutorial::ITutorialManager<GameConfig, GameContainer> {
public:
    void Hide() override { ++hides; }
    int hides = 0;

    static void DescribeFields(Engine::TypeBuilder<FakeTutorialManager>& t) {
        // Takes over the fields the base describes, which is how "tutorialGroups" in the scene
        // file reaches this type.
        t.Inherit<Tutorial::ITutorialManager<GameConfig, GameContainer>>();
    }
};

class FakeAnalytics final : public Analytics::SimpleAnalyticsManager {
public:
    void OnGameStarted(const std::string& levelNumber) override { lines.push_back("started " + levelNumber); }
    void OnGameFinished(bool won, float score, const std::string& levelNumber) override {
        // Joins outcome, score and level into one line for easy comparison. std::to_string writes
        // six decimals, so a win with 1.5 in level "2" reads "won 1.500000 2".
        lines.push_back(std::string(won ? "won " : "lost ") + std::to_string(score) + " " + levelNumber);
    }
    std::vector<std::string> lines;
};

/// What the content folder of one test holds.
struct FlowContent {
    // Written into the game config as it stands; it does not change how many room files are
    // created.
    int32_t maxLevels = 3;
    int32_t forceLevelNumber = 0;
    bool withBackground = true;
    bool withAudio = true;
    bool withTutorial = true;
};

class GameFlowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Writes the content folder and makes a runtime over it (the scene is not loaded yet).
    void Prepare(const FlowContent& content = {});
    /// Loads the game scene: the game manager runs its start-up.
    void Boot();
    void Frames(int count = 1);

    Engine::Runtime& Runtime() { return *runtime; }
    Engine::PrefStore& Prefs();
    GameManager& Flow();
    FakeMainUI& UI();
    FakeAudioManager& Audio();
    FakeTutorialManager& Tutorial();
    FakeTutorialStep& Step(const std::string& name);
    FakeAnalytics& Analytics();
    Player::PlayerManager& Player();
    GamePlay::IGamePlayManager& Referee();
    Data::PlayerData& Profile();
    Settings::SettingsData& Settings();
    GamePlay::LevelResult& Result();
    /// The room loaded now and its level record number.
    int32_t RoomNumber();

    /// The friend reached, or the body destroyed, as a trigger would; then the referee's drain, as
    /// after the fixed steps.
    void Win();
    void Lose();
    /// What the steps listed so far is acted on (the runtime does it after the fixed steps).
    void Drain();

    // Declared before the runtime, so it exists before the runtime is made and is destroyed after
    // it.
    Engine::LogCapture log;
    std::string folder;
    // Empty until Prepare runs, which is how Boot knows whether it still has to prepare the
    // default content.
    std::unique_ptr<Engine::Runtime> runtime;

private:
    void WriteFile(const std::string& path, const std::string& text) const;
    void WriteContent(const FlowContent& content) const;
};

}  // namespace OrvekGames::Testing
