#include "CommandLine.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace JellyArms {

namespace {

bool ParseInt(const char* text, long long min, long long max, long long& out) {
    if (!text || !*text) return false;
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, 10);
    if (errno != 0 || *end != '\0' || value < min || value > max) return false;
    out = value;
    return true;
}

bool ParseSize(const char* text, int& width, int& height) {
    const char* x = text ? std::strchr(text, 'x') : nullptr;
    if (!x) return false;
    const std::string w(text, x);
    long long wv = 0, hv = 0;
    if (!ParseInt(w.c_str(), 64, 16384, wv) || !ParseInt(x + 1, 64, 16384, hv)) return false;
    width = static_cast<int>(wv);
    height = static_cast<int>(hv);
    return true;
}

}  // namespace

const char* UsageText() {
    return "Usage: jellyarms [options]\n"
           "\n"
           "Plays the game in a window. With --headless it runs without window or sound, for tests and tools.\n"
           "\n"
           "  --help               this text\n"
           "  --headless           no window, no GL, null audio; fixed 1/60 s frames\n"
           "  --frames N           stop after N frames\n"
           "  --data-dir DIR       folder of the save file (default: $JELLYARMS_DATA_DIR,\n"
           "                       else $XDG_DATA_HOME/jellyarms, else ~/.local/share/jellyarms)\n"
           "  --assets DIR         content folder (default: the assets folder next to the executable)\n"
           "  --seed N             seed of the random number generator\n"
           "  --scene PATH         scene to load (default Scenes/Game)\n"
           "  --room-file PATH     swing in a room file (a template's file path) with the character\n"
           "                       alone, instead of the scene\n"
           "  --check-assets       validate every content file and exit (non-zero when one is broken)\n"
           "  --window WxH         window size in pixels (default 540x960)\n"
           "  --screenshot FILE    write a PNG of the last frame\n"
           "  --quality TIER       render tier: low, medium or high (default: chosen from frame times)\n"
           "  --render-scale X     draw the 3D scene at X (0.25 to 1) of the window's resolution, the UI\n"
           "                       at full resolution (default: chosen from frame times)\n"
           "  --replay FILE        play recorded input (an input script, mapped from the screen it was\n"
           "                       made on to the window) into the run; headless runs\n"
           "                       without --frames stop 3 s after the room is won or lost, else\n"
           "                       600 frames after the script's last event\n"
           "  --record FILE        record the run's pointer and key input to an input script\n"
           "  --report FILE        at the end of a headless run, write the room's outcome as JSON:\n"
           "                       room, outcome (won / lost / running), stars, maxStars, gameTime,\n"
           "                       timer, coins, killedEnemies, health, frames and physicsHash (a hash\n"
           "                       of every body's state, bit for bit)\n"
           "  --log-input          write every pointer event to the log\n"
           "  --dump-ui FILE       write the active UI tree (paths, texts, fills, flags) as JSON after the\n"
           "                       last frame\n";
}

bool ParseCommandLine(int argc, char** argv, CommandLine& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                error = std::string(name) + " needs a value";
                return nullptr;
            }
            return argv[++i];
        };
        long long number = 0;
        if (arg == "--help" || arg == "-h") {
            out.help = true;
        } else if (arg == "--headless") {
            out.headless = true;
        } else if (arg == "--check-assets") {
            out.checkAssets = true;
        } else if (arg == "--frames") {
            const char* v = value("--frames");
            if (!v) return false;
            if (!ParseInt(v, 0, 1000000000, number)) {
                error = "--frames takes a whole number of frames, not '" + std::string(v) + "'";
                return false;
            }
            out.frames = number;
        } else if (arg == "--seed") {
            const char* v = value("--seed");
            if (!v) return false;
            if (!ParseInt(v, 0, 4294967295LL, number)) {
                error = "--seed takes a number from 0 to 4294967295, not '" + std::string(v) + "'";
                return false;
            }
            out.seeded = true;
            out.seed = static_cast<uint32_t>(number);
        } else if (arg == "--data-dir") {
            const char* v = value("--data-dir");
            if (!v) return false;
            // An empty name would quietly mean the default folder: the player's own save.
            if (!*v) {
                error = "--data-dir takes a folder, not an empty name";
                return false;
            }
            out.dataDir = v;
        } else if (arg == "--assets") {
            const char* v = value("--assets");
            if (!v) return false;
            out.assetsDir = v;
        } else if (arg == "--scene") {
            const char* v = value("--scene");
            if (!v) return false;
            out.scene = v;
        } else if (arg == "--window") {
            const char* v = value("--window");
            if (!v) return false;
            if (!ParseSize(v, out.windowWidth, out.windowHeight)) {
                error = "--window takes WIDTHxHEIGHT, e.g. 540x960, not '" + std::string(v) + "'";
                return false;
            }
        } else if (arg == "--log-input") {
            out.logInput = true;
        } else if (arg == "--room-file") {
            const char* v = value("--room-file");
            if (!v) return false;
            out.roomFile = v;
        } else if (arg == "--dump-ui") {
            const char* v = value("--dump-ui");
            if (!v) return false;
            out.dumpUi = v;
        } else if (arg == "--replay" || arg == "--record" || arg == "--report") {
            const char* v = value(arg.c_str());
            if (!v) return false;
            (arg == "--replay" ? out.replay : arg == "--record" ? out.record
                                                                : out.report) = v;
        } else if (arg == "--quality") {
            const char* v = value("--quality");
            if (!v) return false;
            if (std::string(v) != "low" && std::string(v) != "medium" && std::string(v) != "high") {
                error = "--quality takes low, medium or high, not '" + std::string(v) + "'";
                return false;
            }
            out.qualityForced = true;
            out.quality = v;
        } else if (arg == "--render-scale") {
            const char* v = value("--render-scale");
            if (!v) return false;
            char* end = nullptr;
            const float scale = std::strtof(v, &end);
            if (end == v || *end != '\0' || !(scale >= 0.25f && scale <= 1.0f)) {
                error = "--render-scale takes a number from 0.25 to 1, not '" + std::string(v) + "'";
                return false;
            }
            out.renderScale = scale;
        } else if (arg == "--screenshot") {
            const char* v = value("--screenshot");
            if (!v) return false;
            out.screenshot = v;
        } else {
            error = "unknown option '" + arg + "' (see --help)";
            return false;
        }
    }
    return true;
}

}  // namespace JellyArms
