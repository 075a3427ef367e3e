// The real executable: its exit codes, and the asset check run on a damaged copy of the content.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/ui/CountryFlags.h"
#include "support/ProcessTools.h"

namespace {

namespace fs = std::filesystem;
using TestSupport::RunGame;
using TestSupport::RunResult;

TEST(CommandLineTest, ExitCodesTellANormalEndFromBadArguments) {
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        const char* says;
    };
    const fs::path data = fs::temp_directory_path() / ("jelly-cli-data-" + std::to_string(::getpid()));
    fs::create_directories(data);
    // An event past frame 2^31 once made the run's length wrap and the run never end.
    const std::string far = (data / "far.json").string();
    std::ofstream(far) << R"({"version":1,"events":[{"frame":2147483648,"type":"down","x":1,"y":1}]})";
    const std::string last = (data / "last.json").string();
    std::ofstream(last) << R"({"version":1,"events":[{"frame":9223372036854775807,"type":"down","x":1,"y":1}]})";
    const Case cases[] = {
        {{"--help"}, 0, "--headless"},
        {{"--frobnicate"}, 2, "unknown option '--frobnicate'"},
        {{"--frames"}, 2, "--frames needs a value"},
        {{"--frames", "ten"}, 2, "--frames takes a whole number from 0 to"},
        {{"--seed", "-4"}, 2, "--seed takes a whole number from 0 to 4294967295"},
        {{"--window", "big"}, 2, "WIDTHxHEIGHT"},
        {{"--headless", "--screenshot", "x.png"}, 2, "needs a window"},
        {{"--quality", "ultra"}, 2, "--quality takes low, medium or high"},
        {{"--render-scale", "0.1"}, 2, "--render-scale takes a number from 0.25 to 1"},
        {{"--render-scale", "half"}, 2, "--render-scale takes a number"},
        {{"--headless", "--frames", "2", "--quality", "low", "--render-scale", "0.5", "--data-dir", data.string()}, 0, ""},
        {{"--headless", "--frames", "3", "--data-dir", data.string(), "--scene", "Levels/Nope"}, 1, "Levels/Nope"},
        {{"--headless", "--frames", "5", "--seed", "7", "--data-dir", data.string()}, 0, ""},
        {{"--headless", "--frames", "2", "--data-dir", ""}, 2, "--data-dir takes a folder (not an empty name)"},
        {{"--headless", "--data-dir", data.string(), "--replay", far}, 2, "far.json: events[0].frame: expected a whole number from 0 to 5184000"},
        {{"--headless", "--data-dir", data.string(), "--replay", last}, 2, "last.json: events[0].frame: expected a whole number from 0 to 5184000"},
    };
    for (const Case& c : cases) {
        const RunResult run = RunGame(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments[0] << "\n"
                                            << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    }
    fs::remove_all(data);
}

/// A copy of the built content folder that a test may damage.
class ContentCopy {
public:
    ContentCopy() : root_(fs::temp_directory_path() / ("jelly-assets-" + std::to_string(::getpid()))) {
        // Clears what an interrupted run with the same process id may have left; without this,
        // fs::copy would fail on files that already exist.
        fs::remove_all(root_);
        fs::copy(JELLY_ASSETS_DIR, root_, fs::copy_options::recursive);
        // The flag pictures are found beside the real content folder; the copy points at them.
        const std::string flags = Engine::CountryFlags::PictureFolder(JELLY_ASSETS_DIR);
        // The final 0 keeps a value that is already set in the environment. The variable is not
        // removed with the copy, so it stays set for later tests in this process.
        if (!flags.empty()) setenv("JELLY_FLAGS_DIR", flags.c_str(), 0);
    }
    ~ContentCopy() { fs::remove_all(root_); }
    fs::path Path(const std::string& relative) const { return root_ / relative; }
    std::string Root() const { return root_.string(); }

    // Throws if the file is not valid JSON, so read a file before damaging it.
    nlohmann::json Read(const std::string& relative) const {
        std::ifstream in(Path(relative));
        return nlohmann::json::parse(in);
    }
    void Write(const std::string& relative, const std::string& text) const { std::ofstream(Path(relative)) << text; }

private:
    fs::path root_;
};

/// Finds the first component object of a given type anywhere in a template's node tree.
nlohmann::json* FindComponent(nlohmann::json& node, const std::string& type) {
    // Looks at the node's own components first, then goes depth-first through the children, and
    // gives null when nothing matches. The contains checks matter because indexing a mutable JSON
    // object with a missing key would insert that key. The result points into the caller's
    // document, so writing through it edits that document.
    if (node.contains("components")) {
        for (auto& component : node["components"]) {
            if (component.value("type", "") == type) return &component;
        }
    }
    if (node.contains("children")) {
        for (auto& child : node["children"]) {
            if (auto* found = FindComponent(child, type)) return found;
        }
    }
    return nullptr;
}

TEST(CommandLineTest, TheBuiltContentPassesTheAssetCheck) {
    const RunResult run = RunGame({"--check-assets"});
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

TEST(CommandLineTest, AssetCheckNamesEachBrokenFileNodeAndFieldAndFails) {
    ContentCopy copy;

    // 1. a file cut off half-way (one no other file refers to, so only it is reported)
    std::ifstream roomIn(copy.Path("Levels/Room_02.json"));
    std::string room2((std::istreambuf_iterator<char>(roomIn)), std::istreambuf_iterator<char>());
    roomIn.close();
    copy.Write("Levels/Room_02.json", room2.substr(0, room2.size() / 2));

    // 2. an unknown field on the room root's first component
    nlohmann::json room = copy.Read("Levels/Room_01.json");
    ASSERT_FALSE(room["root"]["components"].empty());
    room["root"]["components"][0]["speeed"] = 3;
    const std::string roomName = room["root"]["name"];
    const std::string roomType = room["root"]["components"][0]["type"];
    copy.Write("Levels/Room_01.json", room.dump(2));

    // 3. the referee pointed at a node that does not exist
    nlohmann::json game = copy.Read("Scenes/Game.json");
    nlohmann::json unwired = game;
    nlohmann::json* referee = FindComponent(game["root"], "GamePlayManager");
    ASSERT_NE(referee, nullptr) << "the game scene has a referee";
    (*referee)["playerManager"] = "NoSuchNode";
    copy.Write("Scenes/Game.json", game.dump(2));

    // 4. a scene without a reference it cannot work without: a copy of the game scene whose game
    // manager has no container
    nlohmann::json* flow = FindComponent(unwired["root"], "GameManager");
    ASSERT_NE(flow, nullptr) << "the game scene has a game manager";
    flow->erase("container");
    copy.Write("Scenes/Unwired.json", unwired.dump(2));

    const RunResult run = RunGame({"--assets", copy.Root(), "--check-assets"});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.output.find("Levels/Room_02.json: not valid JSON"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Levels/Room_01.json: node '" + roomName + "', component '" + roomType + "', field 'speeed'"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("Scenes/Game.json: node 'Game/Managers/Referee', component 'GamePlayManager', field "
                              "'playerManager': no node at \"NoSuchNode\""),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("Scenes/Unwired.json: node 'Game/GameFlow', component 'GameManager', field 'container': is "
                              "required and not set"),
              std::string::npos)
        << run.output;
}

// A NUL in a picture's path used to end the file name early: the loader read the content folder itself and
// threw out of the check (exit 134).
TEST(CommandLineTest, AssetCheckRefusesAPicturePathWithAControlCharacterAndCarriesOn) {
    ContentCopy copy;
    nlohmann::json screen = copy.Read("Screens/Sample.json");
    nlohmann::json* image = FindComponent(screen["root"], "Image");
    ASSERT_NE(image, nullptr);
    (*image)["sprite"] = std::string(1, '\0');
    copy.Write("Screens/Sample.json", screen.dump(2));
    nlohmann::json user = copy.Read("Configs/UserConfig.json");
    ASSERT_GE(user["flags"].size(), 2u);
    user["flags"][1] = std::string(1, '\0');
    copy.Write("Configs/UserConfig.json", user.dump(2));

    const RunResult run = RunGame({"--assets", copy.Root(), "--check-assets"});
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("Screens/Sample.json: node 'Sample/Background', component 'Image', field 'sprite': "
                              "\"\\u0000\" is not a resource path"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("Configs/UserConfig.json: config 'UserConfig', field 'flags'[1]: \"\\u0000\" is not a resource path"),
              std::string::npos)
        << run.output;
}

}  // namespace
