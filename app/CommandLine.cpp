/*
 * Turns the program's arguments into a filled CommandLine and prints the help from the same option
 * table, so the two share one list of options. Table ties each option to a field of the caller's
 * struct, through a reference or a callback that checks the text first. ParseCommandLine runs that
 * table over argv, while UsageText builds one only to read its help. Options that clash with each
 * other are not looked at here; main tests those combinations afterwards.
 */
#include "CommandLine.h"

#include <cstdlib>

#include "platform/device/OptionParser.h"

namespace JellyArms {

namespace {

// Accepts two decimal numbers from 64 to 16384 around the first 'x', and writes width and height
// only when both pass, so a refused text leaves the defaults alone.
bool ParseSize(const std::string& text, int& width, int& height) {
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    char* end = nullptr;
    const long w = std::strtol(text.c_str(), &end, 10);
    // The first number must end exactly at the 'x': "54ax960" stops at the 'a' and is refused.
    // "x960" gets past this test with w = 0 and falls to the range check below.
    if (end != text.c_str() + x) return false;
    const long h = std::strtol(text.c_str() + x + 1, &end, 10);
    if (x + 1 >= text.size() || *end != '\0' || w < 64 || w > 16384 || h < 64 || h > 16384) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// The table keeps references into out, so out must outlive it. Defaults quoted in the help are
// plain text: changing one in CommandLine.h means changing it here too.
Engine::OptionParser Table(CommandLine& out) {
    Engine::OptionParser table(
        "Usage: jellyarms [options]\n"
        "\n"
        "Plays the game in a window. With --headless it runs without window or sound, for tests and tools.\n"
        "\n");
    // The lower bound 0 keeps -1 free to mean that no count was given, and the upper bound lets
    // main narrow the value to int.
    table.Flag("--headless", out.headless, "no window, no GL, null audio; fixed 1/60 s frames")
        .Number("--frames", "N", 0, 1000000000, out.frames, "stop after N frames")
        .Value(
            "--data-dir", "DIR",
            // An empty name would quietly mean the default folder: the player's own save.
            [&out](const std::string& folder) {
                out.dataDir = folder;
                return !folder.empty();
            },
            "a folder (not an empty name)",
            "folder of the save file (default: $JELLYARMS_DATA_DIR,\n"
            "else $XDG_DATA_HOME/jellyarms, else ~/.local/share/jellyarms)")
        .AssetsOption(out.assetsDir, "the assets folder next to the executable")
        .SeedOption(out.seed, "the random number generator", &out.seeded)
        .Text("--scene", "PATH", out.scene, "scene to load (default Scenes/Game)")
        .Text("--room-file", "PATH", out.roomFile,
              "swing in a room file (a template's file path) with the character\n"
              "alone, instead of the scene")
        .Flag("--check-assets", out.checkAssets, "validate every content file and exit (non-zero when one is broken)")
        .Value(
            "--window", "WxH", [&out](const std::string& v) { return ParseSize(v, out.windowWidth, out.windowHeight); },
            "WIDTHxHEIGHT, e.g. 540x960", "window size in pixels (default 540x960)")
        .Text("--screenshot", "FILE", out.screenshot, "write a PNG of the last frame")
        .Value(
            "--quality", "TIER",
            [&out](const std::string& v) {
                // Case matters, so "High" is refused. main ignores the result of ParseQualityTier,
                // which makes this the check that reports a wrong name.
                if (v != "low" && v != "medium" && v != "high") return false;
                out.qualityForced = true;
                out.quality = v;
                return true;
            },
            "low, medium or high", "render tier: low, medium or high (default: chosen from frame times)")
        .Share("--render-scale", "X", 0.25f, 1.0f, out.renderScale,
               "draw the 3D scene at X (0.25 to 1) of the window's resolution, the UI\n"
               "at full resolution (default: chosen from frame times)")
        .Text("--replay", "FILE", out.replay,
              "play recorded input (an input script, mapped from the screen it was\n"
              "made on to the window) into the run; headless runs\n"
              "without --frames stop 3 s after the room is won or lost, else\n"
              "600 frames after the script's last event")
        .Text("--record", "FILE", out.record, "record the run's pointer and key input to an input script")
        .Text("--report", "FILE", out.report,
              "at the end of a headless run, write the room's outcome as JSON:\n"
              "room, outcome (won / lost / running), stars, maxStars, gameTime,\n"
              "timer, coins, killedEnemies, health, frames and physicsHash (a hash\n"
              "of every body's state, bit for bit)")
        .Flag("--log-input", out.logInput, "write every pointer event to the log")
        .Text("--dump-ui", "FILE", out.dumpUi,
              "write the active UI tree (paths, texts, fills, flags) as JSON after the\n"
              "last frame");
    return table;
}

}  // namespace

std::string UsageText() {
    CommandLine unused;
    return Table(unused).Help();
}

// On false, out may be partly changed: the --data-dir callback stores even the empty name it
// refuses.
bool ParseCommandLine(int argc, char** argv, CommandLine& out, std::string& error) {
    Engine::OptionParser table = Table(out);
    if (!table.Parse(argc, argv, error)) return false;
    out.help = table.HelpAsked();
    return true;
}

}  // namespace JellyArms
