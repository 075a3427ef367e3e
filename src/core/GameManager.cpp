#include "core/GameManager.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "analytics/SimpleAnalyticsManager.h"
#include "audio/Vibration.h"
#include "core/GamePlayManager.h"
#include "data/NextLoad.h"
#include "data/PrefKeys.h"
#include "gameplay/ButtonManager.h"
#include "gameplay/MineManager.h"
#include "platform/core/Runtime.h"
#include "platform/device/Assert.h"
#include "platform/device/Device.h"
#include "platform/device/Log.h"
#include "platform/math/Mathf.h"
#include "platform/reflect/Resources.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/storage/PrefStore.h"
#include "platform/ui/CountryFlags.h"
#include "player/BodyLanding.h"
#include "player/PlayerCameraController.h"
#include "player/PlayerController.h"
#include "player/PlayerManager.h"

namespace OrvekGames {

namespace {

constexpr int kTargetFrameRate = 60;
constexpr int32_t kFirstRoom = 1;
// Health when the store lists no skin at all (a broken configuration); keeps the room playable.
constexpr int32_t kHealthWithoutSkins = 3;

}  // namespace

using GamePlay::RoomSession;

// --- shorthands

const GameConfig& GameManager::Config() const {
    JELLY_ASSERT(gameConfig, "the game manager needs its gameConfig");
    return *gameConfig;
}

Data::PlayerData& GameManager::Profile() const { return container->GetPlayerProfileManager()->GetPlayerData(); }

Settings::SettingsData& GameManager::SettingsOf() const {
    return container->GetSettingsManager()->GetSettingsData();
}

GamePlay::LevelResult& GameManager::Result() const { return *container->GetGamePlayManager()->GetLevelResult(); }

int32_t GameManager::ShownSkin(int32_t skinNumber) const {
    const auto& skins = Config().GetStoreConfig().GetShopSkins();
    // A damaged save may name a skin the store does not have: play skin 0 and keep the saved number
    // until the player picks a skin.
    return (skinNumber >= 0 && static_cast<size_t>(skinNumber) < skins.size()) ? skinNumber : 0;
}

int32_t GameManager::SkinHealth(const Data::PlayerData& profile) const {
    const auto& skins = Config().GetStoreConfig().GetShopSkins();
    if (skins.empty()) return kHealthWithoutSkins;
    return skins[static_cast<size_t>(ShownSkin(profile.skinNumber))].health;
}

UI::IMainUI* GameManager::MainUI() const { return container->GetMainUI(); }

GamePlay::LevelManager* GameManager::GetRoom() const { return session ? session->Room() : nullptr; }

void GameManager::HudRefresh(Data::PlayerData& profile) {
    if (UI::IMainUI* ui = MainUI()) ui->SetPlayerData(profile, Result().stars, SkinHealth(profile));
}

void GameManager::Vibrate(int32_t milliseconds) { Audio::Vibration::Vibrate(GetRuntime().GetDevice(), milliseconds); }

// --- start-up

void GameManager::OnCreate() {
    cenSendRecuest = true;
    CheckContainer();
    if (UI::IMainUI* ui = MainUI()) {
        connections.push_back(
            ui->OnStartGame().SubscribeScoped([this] { container->GetGamePlayManager()->StartControll(); }));
        connections.push_back(ui->OnLevelClicked().SubscribeScoped([this](int32_t number) { LoadLevel(number); }));
        connections.push_back(ui->OnBackStart().SubscribeScoped([this] { BackFromStore(); }));
        // Restart and Home both load this room anew; the screens decide whether PLAY follows. The room
        // comes back by itself: a room chosen on the panel stays chosen until a room ends, and the
        // progress room needs no choice (one added here would outlive a reset of the progress).
        connections.push_back(ui->OnRestartRoom().SubscribeScoped([this] { RequestReload(); }));
        connections.push_back(ui->OnGoHome().SubscribeScoped([this] { RequestReload(); }));
    } else {
        // A scene without screens (tools, early builds) still loads and referees its room.
        Engine::Log::Warning("GameManager: the container has no mainUI; the room runs without screens");
    }
    Init();
}

// The scene file's check refuses a game manager or a container without these, so a missing one here is
// a scene built in code and wired wrong.
void GameManager::CheckContainer() const {
    JELLY_ASSERT(container, "the game manager needs its container");
    JELLY_ASSERT(container->GetDataManager(), "the container needs its dataManager");
    JELLY_ASSERT(container->GetPlayerProfileManager(), "the container needs its playerProfileManager");
    JELLY_ASSERT(container->GetSettingsManager(), "the container needs its settingsManager");
    JELLY_ASSERT(dynamic_cast<GamePlay::GamePlayManager*>(container->GetGamePlayManager()),
                 "the container's gamePlayManager must be the game's GamePlayManager");
}

void GameManager::Init() {
    GetRuntime().SetTargetFrameRate(kTargetFrameRate);
    // A scene reloaded from a paused game starts running.
    GetRuntime().MutableClock().SetTimeScale(1.0f);
    Data::IDataManager& dataManager = *container->GetDataManager();
    dataManager.SetGameConfig(gameConfig);
    container->GetPlayerProfileManager()->Init(dataManager);

    Data::PlayerData& profile = Profile();
    if (ShownSkin(profile.skinNumber) != profile.skinNumber) {
        Engine::Log::Warning("Saved skin " + std::to_string(profile.skinNumber) +
                             " is not in the store's skin list; playing skin 0");
    }
    profile.healt = static_cast<float>(SkinHealth(profile));
    profile.mines = 0;
    connections.push_back(
        profile.OnPlayerDataUpdated.SubscribeScoped([this](Data::PlayerData& changed, bool) { HudRefresh(changed); }));
    auto& referee = static_cast<GamePlay::GamePlayManager&>(*container->GetGamePlayManager());
    connections.push_back(referee.OnHeldMinesChanged().SubscribeScoped([this](int32_t held) {
        Data::PlayerData& player = Profile();
        player.mines = held;
        player.Update(false);
    }));

    levelData = dataManager.GetLevelData(Config());
    const int32_t chosenRoom = Data::NextLoad::Of(GetScene()).chosenRoom;
    if (chosenRoom != 0) levelData->number = chosenRoom;
    levelData->number = PlayableRoom(levelData->number);

    container->GetSettingsManager()->Init(dataManager);
    KeepFirstSettings(dataManager);
    if (UI::IMainUI* ui = MainUI()) {
        SubscribeScreens(*ui);
        ui->Init(*levelData, profile, Config(), SettingsOf());
    }
    Engine::AudioSource* music = BackMusic();
    if (SettingsOf().musicIsOn && music && !music->IsPlaying()) {
        music->SetLoop(true);
        music->Play();
    }

    LoadGame(levelData);
    HudRefresh(profile);

    InitSound();
    InitTutorial();
}

void GameManager::KeepFirstSettings(Data::IDataManager& dataManager) {
    // Until the settings are written, every launch draws another default nickname and the
    // leaderboard shows a stranger each time: the first one drawn is kept, on disk at once.
    Engine::PrefStore& prefs = GetRuntime().Prefs();
    if (prefs.HasKey(Data::PrefKeys::kSettings)) return;
    dataManager.SaveSettingsData(SettingsOf());
    prefs.Flush();
}

void GameManager::SubscribeScreens(UI::IMainUI& ui) {
    connections.push_back(ui.OnSettingsDataChanged().SubscribeScoped([this] {
        OnSettingsDataChanged();
        container->GetDataManager()->SaveSettingsData(SettingsOf());
    }));
    connections.push_back(ui.OnPrivacyPolicyButton().SubscribeScoped(
        [this] { GetRuntime().GetDevice().OpenUrl(Config().GetSettingsConfig().GetPrivacyPolicyURL()); }));
    connections.push_back(ui.OnOpenLeaderboard().SubscribeScoped([this] { OpenLeaderboard(); }));
    // The screen has already written the new nickname into the settings.
    connections.push_back(ui.OnUserDataChanged().SubscribeScoped(
        [this](const std::string&) { container->GetDataManager()->SaveSettingsData(SettingsOf()); }));
}

// --- rooms

void GameManager::LoadGame(const std::shared_ptr<Data::LevelData>& record) {
    auto& referee = static_cast<GamePlay::GamePlayManager&>(*container->GetGamePlayManager());
    session = std::make_unique<RoomSession>(GetScene(), referee, Config().GetGamePlayConfig());
    connections.push_back(
        session->OnEnded().SubscribeScoped([this](const GamePlay::RoomResult& ended) { OnRoomEnded(ended); }));
    Engine::Log::Info("level number " + std::to_string(record->number));
    if (!LoadRoom()) return;
    if (UI::IMainUI* ui = MainUI()) ui->SetLevelResult(Result());
    if (simpleAnalytics) simpleAnalytics->OnGameStarted(RoomSession::RoomNumberText(record->number));
}

int32_t GameManager::PlayableRoom(int32_t number) const {
    // Decided before the start screen shows the number, so it names the room that actually loads.
    if (number == kFirstRoom || GetRuntime().GetResources().Exists(RoomSession::RoomPath(number), ".json")) {
        return number;
    }
    Engine::Log::Error("cannot load room " + RoomSession::RoomPath(number) + ": no such room; loading room 1");
    return kFirstRoom;
}

bool GameManager::LoadRoom() {
    Data::LevelData& record = *levelData;
    Data::IDataManager& dataManager = *container->GetDataManager();
    std::string error;
    if (session->Load(RoomSession::RoomPath(record.number), levelData, Profile(), dataManager, error)) return true;
    if (record.number != kFirstRoom) {
        // A bad progress number or forced room must not leave the player without a room.
        Engine::Log::Error("cannot load room " + RoomSession::RoomPath(record.number) + ": " + error + "; loading room 1");
        record.number = kFirstRoom;
        if (session->Load(RoomSession::RoomPath(record.number), levelData, Profile(), dataManager, error)) return true;
    }
    Engine::Log::Error("cannot load room " + RoomSession::RoomPath(record.number) + ": " + error);
    return false;
}

void GameManager::LoadLevel(int32_t number) {
    // The latest choice counts even when a reload is already on its way.
    Data::NextLoad::Of(GetScene()).chosenRoom = number;
    RequestReload();
}

void GameManager::LoadNextLevel(const GamePlay::LevelResult& levelResult) {
    if (levelResult.win) {
        Data::IDataManager& dataManager = *container->GetDataManager();
        const int32_t chosenRoom = Data::NextLoad::Of(GetScene()).chosenRoom;
        const bool playedProgressRoom =
            chosenRoom == 0 || dataManager.GetLevelData(Config())->number == chosenRoom;
        if (playedProgressRoom) {
            levelData->number += 1;
            if (levelData->number > Config().GetMaxLevels()) levelData->number = kFirstRoom;
            dataManager.SaveLevel(*levelData);
        }
    }
    Data::NextLoad& next = Data::NextLoad::Of(GetScene());
    // "Show me" from the defeat screen brings back the room just lost, whichever it was.
    if (!next.showSolution) next.chosenRoom = 0;
    RequestReload();
}

void GameManager::RequestReload() {
    if (reloaded) return;
    reloaded = true;
    GetScene().RequestReload();
}

// --- outcomes

// Raised by the session after the steps that ended the room, once it has stopped the referee and
// worked out the result: here the result is kept, saved and shown.
void GameManager::OnRoomEnded(const GamePlay::RoomResult& ended) {
    if (UI::IMainUI* ui = MainUI()) ui->HidePlayerControl();
    if (ended.outcome == GamePlay::RoomOutcome::Won) {
        OnLevelPassed();
    } else {
        OnPlayerLose();
    }
    Vibrate(Config().GetVibrateConfig().strongClicks);
    ReportFinished(ended.outcome == GamePlay::RoomOutcome::Won);
}

void GameManager::OnPlayerLose() {
    std::shared_ptr<GamePlay::LevelResult> result = container->GetGamePlayManager()->GetLevelResult();
    container->GetDataManager()->SavePlayerData(Profile());
    if (UI::IMainUI* ui = MainUI()) {
        ui->OpenLevelEnd(*result, *levelData, Profile(), nullptr, [this, result] { LoadNextLevel(*result); });
    }
}

void GameManager::OnLevelPassed() {
    std::shared_ptr<GamePlay::LevelResult> result = container->GetGamePlayManager()->GetLevelResult();
    KeepBestStars(levelData->number, result->stars);
    Data::PlayerData& profile = Profile();
    profile.coins = Engine::Mathf::SaturatingAdd(profile.coins, result->coins);
    container->GetDataManager()->SavePlayerData(profile);
    // The coins and best stars just earned reach the disk now: a crash or kill on the victory screen
    // would otherwise lose them (the progress itself is flushed when the player moves on).
    GetRuntime().Prefs().Flush();
    if (UI::IMainUI* ui = MainUI()) {
        ui->OpenLevelEnd(
            *result, *levelData, profile, [this] { HudRefresh(Profile()); }, [this, result] { LoadNextLevel(*result); });
    }
}

void GameManager::KeepBestStars(int32_t roomNumber, int32_t stars) {
    std::vector<int32_t>& best = Profile().stars;
    const int32_t index = roomNumber - 1;
    if (index < 0) return;
    // A room chosen on the level-select panel may lie past the rooms won so far: the rooms in between
    // keep 0 stars, so every count stays under its own room.
    if (static_cast<size_t>(index) >= best.size()) best.resize(static_cast<size_t>(index) + 1, 0);
    int32_t& entry = best[static_cast<size_t>(index)];
    entry = std::max(entry, stars);
}

void GameManager::ReportFinished(bool won) {
    if (!simpleAnalytics) return;
    simpleAnalytics->OnGameFinished(won, static_cast<float>(Profile().coins),
                                    RoomSession::RoomNumberText(levelData->number));
}

// --- outside the room

void GameManager::BackFromStore() {
    Data::PlayerData& profile = Profile();
    profile.healt = static_cast<float>(SkinHealth(profile));
    Data::IDataManager& dataManager = *container->GetDataManager();
    dataManager.SavePlayerData(profile);
    HudRefresh(profile);
    const int32_t skinNumber = dataManager.GetPlayerData()->skinNumber;
    if (Player::PlayerManager* player = container->GetGamePlayManager()->GetPlayerManager()) {
        player->SetSkin(ShownSkin(skinNumber), true);
    }
    Engine::Log::Warning("Set skin: " + std::to_string(skinNumber));
}

void GameManager::OpenLeaderboard() {
    Engine::PrefStore& prefs = GetRuntime().Prefs();
    auto show = [this] {
        if (UI::IMainUI* ui = MainUI()) ui->ShowLeaderboard(Profile(), SettingsOf(), [] {});
    };
    if (prefs.HasKey(Data::PrefKeys::kCountryName)) {
        SettingsOf().countryName = prefs.GetString(Data::PrefKeys::kCountryName);
        show();
        return;
    }
    if (!cenSendRecuest) {
        // One lookup a scene; once it has answered, the trophy opens the board with what it found (or
        // the settings' own country), instead of being a dead button until the next room.
        if (countryLookup.Done()) show();
        return;
    }
    cenSendRecuest = false;
    countryLookup = StartTask(SetCountry([this, show](const std::string& country) {
        if (!country.empty()) SettingsOf().countryName = country;
        show();
    }));
}

Engine::TimedTask GameManager::SetCountry(std::function<void(const std::string&)> callBack) {
    co_await Engine::NextFrame();
    std::string country = Engine::CountryFlags::NameOfCode(GetRuntime().GetDevice().PreferredCountryCode());
    // A locale that names no country with a flag answers with nothing: the board still opens, under
    // the country the settings already hold.
    if (country.empty() || !Config().GetUserConfig().HasFlag(country)) country.clear();
    if (callBack) callBack(country);
}

// --- feedback and settings

Engine::AudioSource* GameManager::BackMusic() const {
    Audio::IAudioManager* audio = container->GetAudioManager();
    return audio ? audio->GetBackMusic() : nullptr;
}

void GameManager::PlayIfSoundOn(Engine::AudioSource* source) {
    if (SettingsOf().soundIsOn && source) source->Play();
}

void GameManager::InitSound() {
    Audio::IAudioManager* audio = container->GetAudioManager();
    if (Player::PlayerManager* player = container->GetGamePlayManager()->GetPlayerManager()) {
        connections.push_back(player->OnTakeDamage.SubscribeScoped([this, audio, player] {
            // The shake and the flash are felt like the buzz: they follow the vibration setting.
            if (SettingsOf().vibrationIsOn) {
                Vibrate(Config().GetVibrateConfig().defaultClicks);
                ShakeAndFlash(*player);
            }
            Engine::AudioSource* attack = audio ? audio->GetEnemyAttack() : nullptr;
            if (attack && attack->IsPlaying()) return;
            PlayIfSoundOn(attack);
        }));
        connections.push_back(
            player->OnAddStar.SubscribeScoped([this, audio] { PlayIfSoundOn(audio ? audio->GetMagnit() : nullptr); }));
        connections.push_back(
            player->OnBoomBomb.SubscribeScoped([this, audio] { PlayIfSoundOn(audio ? audio->GetBoom() : nullptr); }));
        connections.push_back(
            player->OnHeal.SubscribeScoped([this, audio] { PlayIfSoundOn(audio ? audio->GetHeal() : nullptr); }));
        if (audio) SubscribeCharacterSounds(*player, *audio);
    }
    // The room's mechanisms: the magnet sound as an arm takes a mine, the button sound as one is pressed.
    for (GamePlay::MineManager* mine : GetScene().FindComponentsOfType<GamePlay::MineManager>()) {
        connections.push_back(mine->OnTakeMine.SubscribeScoped([this, audio] { PlayIfSoundOn(audio ? audio->GetMagnit() : nullptr); }));
    }
    for (GamePlay::ButtonManager* button : GetScene().FindComponentsOfType<GamePlay::ButtonManager>()) {
        connections.push_back(button->OnClicked.SubscribeScoped([this, audio] { PlayIfSoundOn(audio ? audio->GetUIButtons() : nullptr); }));
    }
    if (UI::IMainUI* ui = MainUI()) {
        connections.push_back(
            ui->OnWin().SubscribeScoped([this, audio] { PlayIfSoundOn(audio ? audio->GetRunnerFinish() : nullptr); }));
    }
    // The sources are made on first use: use them now, while the room loads, so that the first
    // hit or star in play creates nothing.
    if (audio) {
        audio->GetEnemyAttack();
        audio->GetMagnit();
        audio->GetBoom();
        audio->GetHeal();
        audio->GetRunnerFinish();
        audio->GetArmShot();
        audio->GetArmStick();
        audio->GetArmRelease();
        audio->GetLanding();
        audio->GetGoo();
    }
}

// What the arms and the body do is heard, so every action has an answer.
void GameManager::SubscribeCharacterSounds(Player::PlayerManager& player, Audio::IAudioManager& audio) {
    connections.push_back(player.OnSplash.SubscribeScoped([this, &audio] { PlayIfSoundOn(audio.GetGoo()); }));
    if (Player::PlayerController* controller = player.playerController.Get()) {
        connections.push_back(controller->OnArmShot.SubscribeScoped([this, &audio] { PlayIfSoundOn(audio.GetArmShot()); }));
        connections.push_back(controller->OnArmStuck.SubscribeScoped([this, &audio] { PlayIfSoundOn(audio.GetArmStick()); }));
        connections.push_back(
            controller->OnArmReleased.SubscribeScoped([this, &audio] { PlayIfSoundOn(audio.GetArmRelease()); }));
    }
    if (Player::BodyLanding* landing = player.Node().GetComponentInChildren<Player::BodyLanding>()) {
        connections.push_back(landing->OnLanded.SubscribeScoped([this, &audio] { PlayIfSoundOn(audio.GetLanding()); }));
    }
}

void GameManager::ShakeAndFlash(Player::PlayerManager& player) {
    if (Player::PlayerController* controller = player.playerController.Get()) {
        if (Player::PlayerCameraController* camera = controller->cameraController.Get()) camera->Shake();
    }
    if (UI::IMainUI* ui = MainUI()) ui->ShowDamageFlash();
}

void GameManager::OnSettingsDataChanged() {
    Engine::AudioSource* music = BackMusic();
    if (!music) return;
    const bool playing = music->IsPlaying();
    if (SettingsOf().musicIsOn && !playing) {
        // Music that was off at start-up was never set to loop.
        music->SetLoop(true);
        music->Play();
    } else if (!SettingsOf().musicIsOn && playing) {
        music->Stop();
    }
}

// --- tutorial

void GameManager::InitTutorial() {
    auto* tutorial = container->GetTutorialManager();
    if (!tutorial) return;
    std::shared_ptr<Data::TutorialStateData> progress = container->GetDataManager()->GetTutorialState();
    if (progress->IsComplited(tutorial->GetGroupsCount())) {
        tutorial->Hide();
        return;
    }
    tutorialStateConnection = tutorial->OnStateComplited.SubscribeScoped(
        [this](const Data::TutorialStateData& data) { OnTutorialStateCompleted(data); });
    connections.push_back(tutorial->OnGroupComplited.SubscribeScoped(
        [this](const Data::TutorialStateData& data) { OnTutorialGroupCompleted(data); }));
    Engine::Ref<ManagersContainer::TutorialManager> alive(tutorial);
    tutorial->Init(*progress, &Config(), container.Get());
    if (alive) alive->StartState();
}

void GameManager::OnTutorialStateCompleted(const Data::TutorialStateData& data) { SaveTutorial(data); }

void GameManager::SaveTutorial(const Data::TutorialStateData& data) {
    ++tutorialSaves;
    container->GetDataManager()->SaveTutorialState(data);
}

void GameManager::OnTutorialGroupCompleted(const Data::TutorialStateData& data) {
    const Data::TutorialStateData next = data.GetNext();
    auto* tutorial = container->GetTutorialManager();
    if (tutorial) {
        if (next.IsComplited(tutorial->GetGroupsCount())) {
            tutorialStateConnection.Reset();
            tutorial->Hide();
        } else {
            Engine::Ref<ManagersContainer::TutorialManager> alive(tutorial);
            const uint64_t savesBefore = tutorialSaves;
            tutorial->Init(next, &Config(), container.Get());
            if (alive) alive->StartState();
            // A step of the next group completed while it started (maybe finishing it, and the group after)
            // and was saved on top of `next`: writing `next` now would take that progress back.
            if (tutorialSaves != savesBefore) return;
        }
    }
    SaveTutorial(next);
}

void GameManager::DescribeFields(Engine::TypeBuilder<GameManager>& t) {
    t.Field("gameConfig", &GameManager::gameConfig)
        .Required()
        .Field("container", &GameManager::container)
        .Required()
        .Field("simpleAnalytics", &GameManager::simpleAnalytics);
}

JELLY_COMPONENT(GameManager, "GameManager");

}  // namespace OrvekGames
