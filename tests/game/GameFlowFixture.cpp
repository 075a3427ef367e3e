/*
 * Builds a small complete game in a temporary folder and runs it through the real runtime, with
 * fakes for the UI, audio, tutorial and analytics. Prepare writes configs, rooms, sounds and the
 * scene and creates the runtime; Boot then loads the scene, and Frames moves time on. Between
 * Prepare and Boot a test can still replace files. Win and Lose raise the player's own signals and
 * have the referee deliver the outcome at once. The accessors look things up in the running scene,
 * so they need a booted game.
 */
#include "GameFlowFixture.h"

#include <stdlib.h>

#include <fstream>

#include "core/GamePlayManager.h"
#include "core/ManagersContainer.h"
#include "core/RoomSession.h"
#include "gameplay/FriendManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/storage/PrefStore.h"
#include "player/PlayerManager.h"

namespace OrvekGames::Testing {

// The scene text written below names these fakes in its "type" entries, so the strings here and
// there must stay the same.
JELLY_COMPONENT(FakeMainUI, "FakeMainUI");
JELLY_COMPONENT(FakeAudioManager, "FakeAudioManager");
JELLY_COMPONENT(FakeTutorialStep, "FakeTutorialStep");
JELLY_COMPONENT(FakeTutorialManager, "FakeTutorialManager");
JELLY_COMPONENT(FakeAnalytics, "FakeAnalytics");

namespace fs = std::filesystem;

namespace {

// A silent 8 kHz, 8-bit mono clip of the given length.
std::string SilentWav(int seconds) {
    // At one byte per sample this is also the size of the data in bytes: 10 seconds give 80000.
    const uint32_t samples = 8000u * static_cast<uint32_t>(seconds);
    std::string wav;
    // WAV numbers are stored with the lowest byte first, so the bytes are shifted out by hand and
    // don't depend on the machine's byte order.
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) wav.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto put16 = [&](uint16_t v) {
        wav.push_back(static_cast<char>(v & 0xff));
        wav.push_back(static_cast<char>(v >> 8));
    };
    wav += "RIFF";
    // The RIFF size counts everything after this field: 4 bytes for "WAVE", 24 for the format
    // chunk and 8 for the data chunk's header make 36, plus the samples. One second gives 8036.
    put32(36 + samples);
    wav += "WAVEfmt ";
    // Length of the format chunk's body, which is the six fields that follow: 2 + 2 + 4 + 4 + 2 +
    // 2 bytes.
    put32(16);
    put16(1);     // PCM
    put16(1);     // mono
    put32(8000);  // sample rate
    put32(8000);  // bytes per second
    put16(1);     // block align
    put16(8);     // bits per sample
    wav += "data";
    put32(samples);
    // 8-bit WAV samples are unsigned, so silence is the midpoint 0x80; zeros would be the lowest
    // level of the wave.
    wav.append(samples, static_cast<char>(0x80));
    return wav;
}

// Two stars are active and a third sits on an inactive node, so tests can tell the two kinds
// apart. The friend is needed by Win.
const char* kRoom1 = R"({ "version": 1, "root": { "name": "Room_01",
  "components": [ { "type": "LevelManager", "cameraPivot": "Pivot" } ],
  "children": [
    { "name": "Pivot" },
    { "name": "StarA", "components": [ { "type": "StarManager" } ] },
    { "name": "StarB", "components": [ { "type": "StarManager" } ] },
    { "name": "Hidden", "active": false, "components": [ { "type": "StarManager" } ] },
    { "name": "Enemy", "components": [ { "type": "EnemyManager" } ] },
    { "name": "Mine", "components": [ { "type": "MineManager" } ] },
    { "name": "Button", "components": [ { "type": "ButtonManager" } ] },
    { "name": "Friend", "components": [ { "type": "FriendManager" } ] } ] } })";

// The friend comes first and each star brings its own leading comma, so the list is valid JSON for
// zero stars too.
std::string PlainRoom(int number, int stars) {
    std::string children = R"({ "name": "Friend", "components": [ { "type": "FriendManager" } ] })";
    for (int i = 0; i < stars; ++i) {
        // Each raw string ends at its first `)"`, so the quote that closes the name is the first
        // character of the next piece. For i = 0 the name comes out as "Star0".
        children += R"(, { "name": "Star)" + std::to_string(i) + R"(", "components": [ { "type": "StarManager" } ] })";
    }
    return R"({ "version": 1, "root": { "name": "Room_)" + GamePlay::RoomSession::RoomNumberText(number) +
           R"(", "components": [ { "type": "LevelManager" } ], "children": [ )" + children + " ] } }";
}

}  // namespace

void GameFlowTest::SetUp() {
    std::string pattern = (fs::temp_directory_path() / "jelly-flow-XXXXXX").string();
    // mkdtemp overwrites the X's in place with a unique ending, so it needs a writable buffer and
    // `pattern` holds the real path afterwards. Tests running side by side get separate folders.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    // The counter is static and outlives a test, so it would otherwise carry over the UIs created
    // by earlier tests in the same process.
    FakeMainUI::created = 0;
}

void GameFlowTest::TearDown() {
    // The runtime goes first, while the folder it was given as its assets root still exists.
    runtime.reset();
    std::error_code error;
    // The overload with an error code doesn't throw, so a failed clean-up doesn't fail the test.
    fs::remove_all(folder, error);
}

// Creates missing parent folders and replaces an existing file, so a test can write over the
// standard content.
void GameFlowTest::WriteFile(const std::string& path, const std::string& text) const {
    const fs::path file = fs::path(folder) / path;
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

void GameFlowTest::WriteContent(const FlowContent& content) const {
    WriteFile("Configs/Profile.json", R"({"type":"PlayerProfileConfig","startCoins":100})");
    // Reward tests calculate with these numbers: a room won with one enemy killed pays 50 + 10
    // before the time bonus.
    WriteFile("Configs/GamePlay.json", R"({"type":"GamePlayConfig","coinsForEnemy":10,"coinsForLevelPass":50})");
    WriteFile("Configs/Vibrate.json",
              R"({"type":"VibrateConfig","lightClicks":10,"defaultClicks":20,"strongClicks":30})");
    WriteFile("Configs/Settings.json", R"({"type":"SettingsConfig","privacyPolicyURL":"https://example.org/privacy"})");
    WriteFile("Configs/User.json",
              R"({"type":"UserConfig","defFlag":"Flags/None","flags":["Flags/United States","Flags/Germany"]})");
    WriteFile("Configs/Store.json", R"({"type":"StoreConfig","shopSkinConfigs":[
        {"productName":"First","price":0,"health":3,"speed":3},
        {"productName":"Second","price":300,"health":5,"speed":4}]})");
    // The two level numbers are joined in without quotes so that they are read as JSON numbers.
    WriteFile("Configs/Game.json", R"({"type":"GameConfig","playerProfileConfig":"Configs/Profile",
        "gamePlayConfig":"Configs/GamePlay","storeConfig":"Configs/Store","settingsConfig":"Configs/Settings",
        "vibrateConfig":"Configs/Vibrate","userConfig":"Configs/User","stars":[3,3,3],
        "maxLevels":)" + std::to_string(content.maxLevels) +
                                       R"(,"forceLevelNumber":)" + std::to_string(content.forceLevelNumber) + "}");
    WriteFile("Levels/Room_01.json", kRoom1);
    WriteFile("Levels/Room_02.json", PlainRoom(2, 3));
    WriteFile("Levels/Room_03.json", PlainRoom(3, 1));
    if (content.withBackground) {
        WriteFile("Backs/Background_1.json", R"({ "version": 1, "root": { "name": "Backdrop" } })");
    }
    // Written even when the content asks for no audio; the sound nodes of the scene refer to these
    // two clips by path.
    WriteFile("Sounds/Long.wav", SilentWav(10));
    WriteFile("Sounds/Short.wav", SilentWav(1));

    // The fragment starts with a comma because it is pasted after the last fixed manager; when it
    // is empty the list closes correctly without it.
    const std::string audio = content.withAudio ? R"(,
      { "name": "Audio", "components": [ { "type": "FakeAudioManager", "music": "Managers/Audio/Music",
          "attack": "Managers/Audio/Attack", "magnet": "Managers/Audio/Magnet", "boom": "Managers/Audio/Boom",
          "heal": "Managers/Audio/Heal", "finish": "Managers/Audio/Finish", "buttons": "Managers/Audio/Buttons" } ],
        "children": [
          { "name": "Music", "components": [ { "type": "AudioSource", "clip": "Sounds/Long", "music": true } ] },
          { "name": "Attack", "components": [ { "type": "AudioSource", "clip": "Sounds/Short" } ] },
          { "name": "Magnet", "components": [ { "type": "AudioSource", "clip": "Sounds/Short" } ] },
          { "name": "Boom", "components": [ { "type": "AudioSource", "clip": "Sounds/Short" } ] },
          { "name": "Heal", "components": [ { "type": "AudioSource", "clip": "Sounds/Short" } ] },
          { "name": "Finish", "components": [ { "type": "AudioSource", "clip": "Sounds/Short" } ] },
          { "name": "Buttons", "components": [ { "type": "AudioSource", "clip": "Sounds/Short" } ] } ] })"
                                                : "";
    // Group 0 has one step; group 1 has three.
    const std::string tutorial = content.withTutorial ? R"(,
      { "name": "Tutorial", "components": [ { "type": "FakeTutorialManager", "tutorialGroups": [
          { "name": "Swing", "tutorialGroupIndex": 0, "tutorialStates": ["Managers/Tutorial/Swing"] },
          { "name": "Bomb", "tutorialGroupIndex": 1,
            "tutorialStates": ["Managers/Tutorial/BombA", "Managers/Tutorial/BombB", "Managers/Tutorial/BombC"] } ] } ],
        "children": [
          { "name": "Swing", "components": [ { "type": "FakeTutorialStep" } ] },
          { "name": "BombA", "components": [ { "type": "FakeTutorialStep" } ] },
          { "name": "BombB", "components": [ { "type": "FakeTutorialStep" } ] },
          { "name": "BombC", "components": [ { "type": "FakeTutorialStep" } ] } ] })"
                                                      : "";
    // These slots end with a comma because fixed ones always follow. Each slot is included under
    // the same flag as its node, so the container never points to a manager that wasn't written.
    const std::string slots = std::string(content.withAudio ? R"("audioManager": "Managers/Audio", )" : "") +
                              (content.withTutorial ? R"("tutorialManager": "Managers/Tutorial", )" : "");
    // References in the scene leave out the root's name, as in "Managers/Data", while FindNode
    // paths in this fixture begin with "Game/".
    WriteFile("Scenes/TestGame.json", R"({ "version": 1, "root": { "name": "Game", "children": [
  { "name": "Player", "components": [ { "type": "PlayerManager" } ] },
  { "name": "Managers", "children": [
      { "name": "Data", "components": [ { "type": "GloobDataManager" } ] },
      { "name": "Profile", "components": [ { "type": "GloobPlayerProfileManager" } ] },
      { "name": "Settings", "components": [ { "type": "SimpleSettingsManager" } ] },
      { "name": "Referee", "components": [ { "type": "GamePlayManager", "playerManager": "Player" } ] },
      { "name": "UI", "components": [ { "type": "FakeMainUI" } ] },
      { "name": "Analytics", "components": [ { "type": "FakeAnalytics" } ] })" +
                                          audio + tutorial + R"(,
      { "name": "Container", "components": [ { "type": "ManagersContainer", )" +
                                          slots +
                                          R"("gamePlayManager": "Managers/Referee", "dataManager": "Managers/Data",
          "playerProfileManager": "Managers/Profile", "mainUI": "Managers/UI",
          "settingsManager": "Managers/Settings" } ] } ] },
  { "name": "Flow", "components": [ { "type": "GameManager", "gameConfig": "Configs/Game",
      "container": "Managers/Container", "simpleAnalytics": "Managers/Analytics" } ] } ] } })");
}

// Creates the runtime but loads no scene yet. The fixed seed makes runs repeatable.
void GameFlowTest::Prepare(const FlowContent& content) {
    WriteContent(content);
    Engine::RuntimeOptions options;
    options.assetsRoot = folder;
    options.seeded = true;
    options.seed = 7;
    runtime = std::make_unique<Engine::Runtime>(options);
}

void GameFlowTest::Boot() {
    // Default content is written only if the test hasn't called Prepare itself, so its own choices
    // and changed files are kept.
    if (!runtime) Prepare();
    ASSERT_TRUE(runtime->GetScene().Load("Scenes/TestGame"));
}

void GameFlowTest::Frames(int count) {
    for (int i = 0; i < count; ++i) runtime->Frame(1.0 / 60.0);
}

namespace {
// Searches anew on each call, so the result belongs to the scene as it is now. Don't keep the
// reference across a reload or after the component is destroyed.
template <class T>
T& Find(Engine::Runtime& runtime) {
    T* found = runtime.GetScene().FindComponentOfType<T>(true);
    EXPECT_NE(found, nullptr) << "the scene has no " << typeid(T).name();
    return *found;
}
}  // namespace

Engine::PrefStore& GameFlowTest::Prefs() { return runtime->Prefs(); }
GameManager& GameFlowTest::Flow() { return Find<GameManager>(*runtime); }
FakeMainUI& GameFlowTest::UI() { return Find<FakeMainUI>(*runtime); }
FakeAudioManager& GameFlowTest::Audio() { return Find<FakeAudioManager>(*runtime); }
FakeTutorialManager& GameFlowTest::Tutorial() { return Find<FakeTutorialManager>(*runtime); }
FakeAnalytics& GameFlowTest::Analytics() { return Find<FakeAnalytics>(*runtime); }
Player::PlayerManager& GameFlowTest::Player() { return Find<Player::PlayerManager>(*runtime); }

// Takes the node's bare name, such as "BombA", and works only when the content was written with
// the tutorial.
FakeTutorialStep& GameFlowTest::Step(const std::string& name) {
    Engine::SceneNode* node = runtime->GetScene().FindNode("Game/Managers/Tutorial/" + name);
    EXPECT_NE(node, nullptr) << name;
    return *node->GetComponent<FakeTutorialStep>();
}

// Goes through the container and not by type, so tests use the same referee the game was wired to.
GamePlay::IGamePlayManager& GameFlowTest::Referee() { return *Find<ManagersContainer>(*runtime).GetGamePlayManager(); }
// A reference to the live data, so a test has to copy a value such as the coins before the action
// whose effect it measures.
Data::PlayerData& GameFlowTest::Profile() {
    return Find<ManagersContainer>(*runtime).GetPlayerProfileManager()->GetPlayerData();
}
Settings::SettingsData& GameFlowTest::Settings() {
    return Find<ManagersContainer>(*runtime).GetSettingsManager()->GetSettingsData();
}
// Call it only when the referee has a result, since the pointer is dereferenced directly.
GamePlay::LevelResult& GameFlowTest::Result() { return *Referee().GetLevelResult(); }

// Without a room this records a failure and returns 0, so the test can go on and report its other
// checks.
int32_t GameFlowTest::RoomNumber() {
    GamePlay::LevelManager* room = Flow().GetRoom();
    EXPECT_NE(room, nullptr) << "no room is loaded";
    return room ? room->GetLevelData()->number : 0;
}

// Raises the signal for meeting the friend without any physics contact, so no one has to be moved.
// A room must be loaded, because the friend is part of it.
void GameFlowTest::Win() {
    GamePlay::FriendManager* friendOfRoom = runtime->GetScene().FindComponentOfType<GamePlay::FriendManager>();
    ASSERT_NE(friendOfRoom, nullptr);
    Player().OnHitFriend.Raise(*friendOfRoom);
    Drain();
}

// Only the signal is raised here; this doesn't itself lower the player's health.
void GameFlowTest::Lose() {
    Player().OnDestroyed.Raise();
    Drain();
}

// The cast is valid because the scene puts a GamePlayManager in the container's slot. Raising the
// outcomes here lets a test check the result straight after Win or Lose without running a frame.
void GameFlowTest::Drain() { static_cast<GamePlay::GamePlayManager&>(Referee()).RaiseOutcomes(); }

}  // namespace OrvekGames::Testing
