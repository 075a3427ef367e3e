#pragma once

#include <cstdint>
#include <string>

namespace JellyArms {

/// What the player or a tool asked for on the command line.
struct CommandLine {
    bool help = false;
    bool headless = false;
    bool checkAssets = false;
    int64_t frames = -1;  // -1: until the game quits
    std::string dataDir;
    std::string assetsDir;  // empty: the folder next to the executable
    bool seeded = false;
    uint32_t seed = 0;
    std::string scene = "Scenes/Game";
    int windowWidth = 540;
    int windowHeight = 960;
    std::string screenshot;  // written after the last frame
    std::string replay;      // recorded input played into the run
    std::string record;      // where the run's input is recorded
    std::string report;      // where a headless run writes the room's outcome (JSON)
    bool logInput = false;   // pointer events on the log (the window tests read them)
    std::string roomFile;    // a room file to swing in with the character alone, instead of the scene
    std::string dumpUi;      // the visible UI tree as JSON, written after the last frame
    bool qualityForced = false;
    std::string quality;    // low, medium or high: the render tier, instead of the automatic one
    float renderScale = 0;  // the 3D scene's resolution as a share of the window's; 0: automatic
};

/// Parses the arguments; false with a message when one is unknown or malformed.
bool ParseCommandLine(int argc, char** argv, CommandLine& out, std::string& error);

/// The --help text.
std::string UsageText();

}  // namespace JellyArms
