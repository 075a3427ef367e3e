// The screens around the rooms in the real game, in an X window under Xvfb. With xdotool: LEVELS then
// room 2 chosen and loaded; SKINS, a skin bought and back, the room's character wearing it and the save
// holding the coins, the owned skins and the skin number; the trophy, whose board plays its climb and
// closes itself, storing the new rank. With scripted taps (fixed frames, so a screenshot catches its
// moment): each screen at 540 × 960 and at 1080 × 2400, and the store's model wearing a previewed skin.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/storage/DataFolder.h"
#include "platform/storage/PrefStore.h"
#include "support/ProcessTools.h"
#include "support/Screenshots.h"

namespace {

namespace fs = std::filesystem;
using namespace TestSupport;
using Json = nlohmann::json;

constexpr std::chrono::seconds kXdotoolLimit{20};

bool Shown(const Json& dump, const std::string& path) {
    const Json node = NodeAt(dump, path);
    return node.is_object() && node.value("activeInHierarchy", false);
}

/// The pixels of a box (clipped to the picture) whose colour passes `test`.
int Count(const Screenshot& shot, const Box& box, const std::function<bool(int, int, int)>& test) {
    const Engine::Texture& picture = *shot.picture;
    int count = 0;
    for (int y = std::max(0, static_cast<int>(box.y)); y < std::min(picture.Height(), static_cast<int>(box.y + box.height)); ++y) {
        for (int x = std::max(0, static_cast<int>(box.x)); x < std::min(picture.Width(), static_cast<int>(box.x + box.width)); ++x) {
            const Rgb p = shot.At(x, y);
            count += test(p.r, p.g, p.b) ? 1 : 0;
        }
    }
    return count;
}

class RoomScreensWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (FindOnPath("Xvfb").empty() || FindOnPath("xdotool").empty()) {
            SKIP_UNLESS_CI("Xvfb or xdotool is not installed (scripts/install-deps.sh brings both)");
        }
        folder = MakeTempFolder("jelly-room-screens");
        ASSERT_FALSE(folder.empty());
        ASSERT_TRUE(display.Start(folder, "1200x2500x24")) << "Xvfb did not start; see " << (folder / "xvfb.log");
    }
    void TearDown() override {
        if (!HasFailure() && !folder.empty()) fs::remove_all(folder);
    }

    fs::path SaveFile() const { return folder / "data" / Engine::kSaveFileName; }
    /// Writes saved records before the game starts, as an earlier session would have left them.
    void Seed(const std::vector<std::pair<std::string, std::string>>& records) const {
        Engine::PrefStore prefs;
        ASSERT_TRUE(prefs.Open(SaveFile().string()));
        for (const auto& [key, value] : records) prefs.SetString(key, value);
        prefs.Flush();
    }
    std::string Saved(const std::string& key) const {
        Engine::PrefStore prefs;
        if (!prefs.Open(SaveFile().string())) return {};
        return prefs.GetString(key);
    }
    int SavedInt(const std::string& key) const {
        Engine::PrefStore prefs;
        if (!prefs.Open(SaveFile().string())) return -1;
        return prefs.GetInt(key, -1);
    }

    /// Runs the game for `frames` in a window; `drive` gets the window id while it runs. Returns the last
    /// frame's UI dump; the screenshot goes to `name`.png.
    Json Play(int width, int height, int frames, const std::string& name,
              const std::function<void(const std::string&)>& drive = {}, const std::string& replay = {}) {
        const fs::path dump = folder / (name + ".json");
        const fs::path log = folder / (name + ".log");
        std::vector<std::string> argv = {JELLY_EXE, "--window", std::to_string(width) + "x" + std::to_string(height),
                                         "--frames", std::to_string(frames), "--dump-ui", dump.string(),
                                         "--screenshot", (folder / (name + ".png")).string(), "--assets",
                                         JELLY_ASSETS_DIR, "--data-dir", (folder / "data").string()};
        if (!replay.empty()) {
            const fs::path script = folder / (name + ".input.json");
            std::ofstream(script) << replay;
            argv.insert(argv.end(), {"--replay", script.string()});
        }
        ChildProcess app;
        EXPECT_TRUE(app.Start(argv, {"DISPLAY=" + display.Name(), "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"}, log));
        if (drive) {
            std::stringstream ids(display.Run({"xdotool", "search", "--sync", "--pid", std::to_string(app.Pid())}, kXdotoolLimit));
            std::string window;
            ids >> window;
            EXPECT_FALSE(window.empty()) << "no window appeared:\n"
                                         << ReadFile(log);
            // A busy machine takes a while for the first frames.
            std::this_thread::sleep_for(std::chrono::milliseconds(3000));
            if (!window.empty()) drive(window);
        }
        EXPECT_TRUE(app.WaitForExit(std::chrono::seconds(120))) << "the game did not finish its frames";
        EXPECT_EQ(app.ExitCode(), 0) << ReadFile(log);
        const Json ui = Json::parse(ReadFile(dump), nullptr, false);
        EXPECT_FALSE(ui.is_discarded()) << ReadFile(log);
        return ui;
    }
    Screenshot Picture(const std::string& name) {
        std::string why;
        Screenshot shot = Screenshot::Load(folder / (name + ".png"), why);
        EXPECT_TRUE(shot.picture) << why;
        return shot;
    }

    /// A tap as a finger makes it: down, a moment, up, and a pause for the screen to answer.
    void Tap(const std::string& window, const Box& at, double pause = 1.5) {
        display.Run({"xdotool", "mousemove", "--window", window, std::to_string(at.CentreX()), std::to_string(at.CentreY()),
                     "mousedown", "1", "sleep", "0.08", "mouseup", "1", "sleep", std::to_string(pause)},
                    kXdotoolLimit);
    }
    static Box BoxOf(const Json& node, int height) {
        const Json& r = node["rect"];
        return {r[0].get<double>(), height - r[1].get<double>() - r[3].get<double>(), r[2].get<double>(),
                r[3].get<double>()};
    }
    Box Where(const Json& dump, const std::string& path, int height) {
        const Json node = NodeAt(dump, path);
        EXPECT_TRUE(node.is_object() && node.contains("rect")) << path << " is not in the dump";
        return node.is_object() && node.contains("rect") ? BoxOf(node, height) : Box{};
    }
    /// The n-th child entry (0 first) of a list's content in the dump.
    Box Entry(const Json& dump, const std::string& content, const std::string& name, int n, int height) {
        int seen = 0;
        for (const Json& canvas : dump.value("canvases", Json::array())) {
            for (const Json& node : canvas.value("nodes", Json::array())) {
                const std::string path = node.value("path", "");
                if (path.rfind(content + "/", 0) == 0 && path.substr(content.size() + 1) == name &&
                    node.value("activeInHierarchy", false) && node.contains("rect") && seen++ == n) {
                    return BoxOf(node, height);  // list entries share one path: this one, not the first
                }
            }
        }
        ADD_FAILURE() << "no entry " << n << " under " << content;
        return {};
    }

    /// An input script of taps at frames (pixels from the bottom-left), for runs whose screenshot must
    /// catch a moment: a scripted run steps fixed frames, so it ends at the same point of a screen's motion.
    static std::string Taps(const std::vector<std::pair<int, Box>>& taps, int width, int height) {
        std::string events;
        for (const auto& [frame, box] : taps) {
            const std::string at = "\"x\":" + std::to_string(box.CentreX()) + ",\"y\":" + std::to_string(height - box.CentreY());
            if (!events.empty()) events += ",";
            events += "{\"frame\":" + std::to_string(frame) + ",\"type\":\"down\"," + at + "},";
            events += "{\"frame\":" + std::to_string(frame + 2) + ",\"type\":\"up\"," + at + "}";
        }
        return "{\"version\":1,\"frameTime\":0.016666666666666666,\"screen\":[" + std::to_string(width) + "," +
               std::to_string(height) + "],\"events\":[" + events + "]}";
    }

    fs::path folder;
    VirtualDisplay display;
};

const std::string kStart = "Game/UI/Start/Screen/Panel/Content/";
const std::string kLevels = "Game/UI/Levels/Screen";
const std::string kGrid = "Game/UI/Levels/Screen/Panel/Content/Window/List/Grid";
const std::string kStore = "Game/UI/Store/Screen";
const std::string kStoreContent = "Game/UI/Store/Screen/Panel/Content/";
const std::string kSkinGrid = "Game/UI/Store/Screen/Panel/Content/Skins/Grid";
const std::string kBoard = "Game/UI/Leaderboard/Screen";

/// The character's lit mint-green fur (skin 1) as against the first skin's brown.
bool Mint(int r, int g, int b) { return g > 170 && g > r + 25 && b > r && g >= b; }

TEST_F(RoomScreensWindowTest, LevelsStoreAndLeaderboardAtPhoneSize) {
    constexpr int kW = 540, kH = 960;
    Seed({{"LevelKey", R"({"number":2,"maxStars":3})"}, {"PlayerData", R"({"coins":800,"stars":[3]})"}, {"CountryName", "France"}});
    const Json start = Play(kW, kH, 3, "start");
    const Box levels = Where(start, kStart + "LevelsButton", kH);
    const Box skins = Where(start, kStart + "StoreButton", kH);
    const Box trophy = Where(start, kStart + "LeaderboardButton", kH);

    // LEVELS: the panel with room 1 won, room 2 open, room 3 locked.
    const Json panel = Play(kW, kH, 60, "levels", {}, Taps({{10, levels}}, kW, kH));
    ASSERT_TRUE(Shown(panel, kLevels)) << "LEVELS opens the panel";
    EXPECT_EQ(NodeAt(panel, kGrid + "/LevelItem/Label").value("text", ""), "LVL. 1");
    const Box room1 = Entry(panel, kGrid, "LevelItem", 0, kH);
    const Box room2 = Entry(panel, kGrid, "LevelItem", 1, kH);
    EXPECT_GT(Count(Picture("levels"), room1, [](int r, int g, int b) { return r > 230 && g > 170 && g < 220 && b < 100; }), 200)
        << "room 1's three stars are gold";

    // Room 2 chosen with the pointer: the scene reloads into it.
    const Json chosen = Play(kW, kH, 600, "room2", [&](const std::string& window) {
        Tap(window, levels);
        Tap(window, room2);
    });
    EXPECT_FALSE(Shown(chosen, kLevels));
    EXPECT_EQ(NodeAt(chosen, kStart + "LevelBadge/LevelText").value("text", ""), "Level 2");

    // SKINS: the store with the character standing on it, the mint bunny previewed.
    const Json store = Play(kW, kH, 20, "store", {}, Taps({{10, skins}}, kW, kH));
    ASSERT_TRUE(Shown(store, kStore)) << "SKINS opens the store";
    const Box bunny = Entry(store, kSkinGrid, "StoreItem", 1, kH);
    const Box buy = Where(store, kStoreContent + "BuyButton", kH);
    const Box back = Where(store, kStoreContent + "BackButton", kH);
    const Box preview = Where(store, kStoreContent + "Preview", kH);
    const Json previewed = Play(kW, kH, 60, "preview", {}, Taps({{10, skins}, {30, bunny}}, kW, kH));
    EXPECT_EQ(NodeAt(previewed, kStoreContent + "BuyButton/Label").value("text", ""), "UNLOCK");
    EXPECT_EQ(NodeAt(previewed, kStoreContent + "BuyButton/Price/Value").value("text", ""), "300");
    EXPECT_GT(Count(Picture("preview"), preview, Mint), 500) << "the model on the store wears the previewed bunny";

    // Bought with the pointer, and back: the room's character wears it and the save has it all.
    const Json bought = Play(kW, kH, 900, "bought", [&](const std::string& window) {
        Tap(window, skins);
        Tap(window, bunny);
        Tap(window, buy);
        Tap(window, back);
    });
    EXPECT_FALSE(Shown(bought, kStore));
    EXPECT_TRUE(Shown(bought, "Game/UI/Start/Screen"));
    EXPECT_EQ(NodeAt(bought, "Game/UI/Hud/Panel/Content/Coins/CoinText").value("text", "?"), "500");
    const std::string profile = Saved("PlayerData");
    EXPECT_NE(profile.find("\"coins\":500,"), std::string::npos) << profile;
    EXPECT_NE(profile.find("\"skinNumber\":1,"), std::string::npos) << profile;
    EXPECT_NE(profile.find("\"openSkins\":[0,1]"), std::string::npos) << profile;
    // Where the brown bear stood, mint fur now: pixels mint after and not before.
    const Screenshot room = Picture("start"), dressed = Picture("bought");
    int turnedMint = 0;
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW / 3; ++x) {
            const Rgb before = room.At(x, y), after = dressed.At(x, y);
            turnedMint += Mint(after.r, after.g, after.b) && !Mint(before.r, before.g, before.b) && Distance(before, after) > 80 ? 1 : 0;
        }
    }
    EXPECT_GT(turnedMint, 150) << "the character in the room wears the bunny";

    // The trophy: the board in the middle of its climb, then, tapped with the pointer, the whole climb
    // until it closes by itself with the new rank stored.
    const Json climbing = Play(kW, kH, 10 + 150, "leaderboard", {}, Taps({{10, trophy}}, kW, kH));
    EXPECT_TRUE(Shown(climbing, kBoard)) << "the board is up while it climbs";
    const Json closed = Play(kW, kH, 1200, "leaderboardClosed", [&](const std::string& window) { Tap(window, trophy); });
    EXPECT_FALSE(Shown(closed, kBoard)) << "the board closed itself";
    EXPECT_TRUE(Shown(closed, "Game/UI/Start/Screen"));
    const int rank = SavedInt("LeaderboardPlayerRank");
    EXPECT_GT(rank, 0);
    EXPECT_LT(rank, 1000) << "the player climbed";
}

TEST_F(RoomScreensWindowTest, TheScreensOnATallPhone) {
    constexpr int kW = 1080, kH = 2400;
    Seed({{"LevelKey", R"({"number":3,"maxStars":3})"}, {"PlayerData", R"({"coins":1000,"stars":[3,1]})"}, {"CountryName", "Japan"}});
    const Json start = Play(kW, kH, 3, "tallStart");
    for (const auto& [button, screen, frames] :
         {std::make_tuple("LevelsButton", kLevels, 60), std::make_tuple("StoreButton", kStore, 30),
          std::make_tuple("LeaderboardButton", kBoard, 40)}) {
        const Box at = Where(start, kStart + button, kH);
        const std::string name = std::string("tall") + button;
        const Json ui = Play(kW, kH, frames, name, {}, Taps({{10, at}}, kW, kH));
        EXPECT_TRUE(Shown(ui, screen)) << button << " opens " << screen;
        const Screenshot shot = Picture(name);
        ASSERT_TRUE(shot.picture);
        EXPECT_EQ(shot.picture->Width(), kW);
    }
}

}  // namespace
