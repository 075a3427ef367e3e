// The contact sheet: every room's start view, drawn headless in one offscreen window, in one PNG, one
// row a pack, each tile under a band in its pack's colour with the room's number.
//
//   contactsheet --out sheet.png [--bare bare.png] [--tile 270x480] [--rooms 1-30]
//
// Each room loads in the whole game scene with the progress at that room, exactly as a player sees
// it before pressing PLAY; --bare writes the same frames without the start screen.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "SheetPicture.h"
#include "StartView.h"
#include "config/GameConfig.h"
#include "platform/device/OptionParser.h"
#include "platform/reflect/Resources.h"

namespace {

// The run's exit codes. A room that is not drawn still leaves a written sheet behind; the other
// two non-zero codes mean the run stopped before all its output was written.
constexpr int kExitOk = 0;
constexpr int kExitBrokenRoom = 1;
// Also returned when there are no rooms to draw and when a sheet cannot be saved.
constexpr int kExitBadArguments = 2;
constexpr int kExitNoWindow = 3;

// Sets both the default tiles a row and the pack a room belongs to, so by default each row of a
// full sheet is one pack. --columns changes only the rows, not the packs.
constexpr int kRoomsPerPack = 5;
/// One colour a pack, in the packs' order (meadow, beach, cave, snow, candy sky, factory); more packs
/// take the colours again.
const ContactSheet::Rgb kPackColours[] = {
    {76, 160, 64}, {32, 150, 178}, {110, 84, 150}, {96, 140, 200}, {220, 92, 150}, {200, 120, 40}};
constexpr ContactSheet::Rgb kBroken{200, 30, 30};
// Ring colours for --marks: kClear when a mark's hiddenBy is empty, kHidden otherwise.
constexpr ContactSheet::Rgb kClear{60, 230, 90};
constexpr ContactSheet::Rgb kHidden{255, 30, 30};

struct Options {
    std::string out;
    std::string bare;
    // Stays empty unless --assets is given; main then fills it from DefaultAssets.
    std::string assets;
    int tileWidth = 270;
    int tileHeight = 480;
    // The window is this many times the tile in each direction. With the defaults it is 540x960,
    // so PutTile averages 2x2 window pixels into each tile pixel.
    int supersample = 2;
    int columns = kRoomsPerPack;
    int firstRoom = 1;
    int lastRoom = 0;  // 0: the game's last room
    int frames = 30;
    // Governs only the rings on the sheet; hidden figures are printed and counted either way.
    bool marks = false;
    bool help = false;
    std::string usage;  // the --help text, when asked for
};

const char* kUsage =
    "Usage: contactsheet --out FILE [options]\n"
    "\n"
    "Draws every room's start view (the game scene with the progress at the room: the camera at the\n"
    "room's pivot, the start screen's badge and buttons on top) in an offscreen window and puts them\n"
    "into one PNG: one row a pack of five, each tile under a band in the pack's colour with the room's\n"
    "number. A room that does not load gets a red tile and the exit code 1. A star, the friend or the\n"
    "character under the start screen's badge or buttons, or cut by the screen's edge, is named on the\n"
    "output. Runs under SDL's offscreen video driver unless SDL_VIDEODRIVER says otherwise.\n"
    "\n";

// Climbs from the executable's folder towards the root and takes the nearest "assets" folder
// holding "Levels". For /work/build/tools/contactsheet it tries /work/build/tools, /work/build,
// then /work; the root itself is not tried. Where /proc/self/exe cannot be read or nothing
// matches, the answer is "assets", relative to the working directory.
std::string DefaultAssets() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        for (auto dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path()) {
            if (std::filesystem::is_directory(dir / "assets" / "Levels", ec)) return (dir / "assets").string();
        }
    }
    return "assets";
}

// Accepts text only when strtol consumes all of it and the value lies in min..max, both included.
// A number too large for long comes back as the largest long, so the range check refuses it. `out`
// is left alone on failure.
bool ParseNumber(const std::string& text, long min, long max, int& out) {
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value < min || value > max) return false;
    out = static_cast<int>(value);
    return true;
}

// Splits at the first separator: "270x480" gives 270 and 480, while "1-2-3" fails because "2-3" is
// not a whole number. When only the second half is bad, `a` has already been overwritten.
bool ParsePair(const std::string& text, char separator, long min, long max, int& a, int& b) {
    const size_t at = text.find(separator);
    if (at == std::string::npos) return false;
    return ParseNumber(text.substr(0, at), min, max, a) && ParseNumber(text.substr(at + 1), min, max, b);
}

bool ParseRooms(const std::string& text, int& first, int& last) {
    // A lone number falls through to the second half: "7" has no dash, so first becomes 7 and last
    // copies it. The assignment counts as true because the minimum is 1. "5-x" fails both ways,
    // and "9-4" reads but is refused below as a reversed range.
    const bool read = ParsePair(text, '-', 1, 999, first, last) || (ParseNumber(text, 1, 999, first) && (last = first));
    return read && first <= last;
}

bool Parse(int argc, char** argv, Options& options, std::string& error) {
    Engine::OptionParser table(kUsage);
    table.Text("--out", "FILE", options.out, "the sheet with the start screen")
        .Text("--bare", "FILE", options.bare, "also the same rooms without any UI")
        .Value(
            "--tile", "WxH",
            [&](const std::string& v) { return ParsePair(v, 'x', 16, 2048, options.tileWidth, options.tileHeight); },
            "WIDTHxHEIGHT from 16 to 2048", "one room's tile in pixels (default 270x480, a 9:16 phone; 270x600 is 9:20)")
        .Number("--supersample", "N", 1, 4, options.supersample,
                "draw each room N times the tile's size and shrink it (default 2)")
        .Number("--columns", "N", 1, 100, options.columns, "tiles a row (default 5, one pack a row)")
        .Value(
            "--rooms", "A-B", [&](const std::string& v) { return ParseRooms(v, options.firstRoom, options.lastRoom); },
            "A-B or one room number, from 1 to 999",
            "the rooms to draw (default all the game's rooms; one number draws one)")
        .Number("--frames", "N", 1, 100000, options.frames, "frames played before the picture (default 30)")
        .Flag("--marks", options.marks,
              "ring the stars, the friend and the character: green when clear, red when\n"
              "something of the start screen hides them")
        .AssetsOption(options.assets, "the build's, next to the game");
    if (!table.Parse(argc, argv, error)) return false;
    options.help = table.HelpAsked();
    if (options.help) options.usage = table.Help();
    // --out is checked here by hand so that --help works without it.
    if (!options.help && options.out.empty()) {
        error = "--out is needed (see --help)";
        return false;
    }
    return true;
}

int LastRoomOfTheGame(const std::string& assets, std::string& error) {
    Engine::Resources resources(assets);
    auto config = resources.Load<OrvekGames::GameConfig>("Configs/GameConfig", &error);
    // 0 when the config does not load, which main's check against firstRoom turns into the "no
    // rooms to draw" exit.
    return config ? config->GetMaxLevels() : 0;
}

bool Save(const ContactSheet::SheetPicture& sheet, const std::string& path) {
    std::string error;
    if (sheet.Save(path, error)) return true;
    std::fprintf(stderr, "contactsheet: %s\n", error.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    std::string error;
    if (!Parse(argc, argv, options, error)) {
        std::fprintf(stderr, "contactsheet: %s\n", error.c_str());
        return kExitBadArguments;
    }
    if (options.help) {
        std::fputs(options.usage.c_str(), stdout);
        return kExitOk;
    }
    if (options.assets.empty()) options.assets = DefaultAssets();
    // ParseRooms accepts nothing below 1, so 0 can only mean that --rooms was not given.
    if (options.lastRoom == 0) {
        options.lastRoom = LastRoomOfTheGame(options.assets, error);
        if (options.lastRoom < options.firstRoom) {
            std::fprintf(stderr, "contactsheet: no rooms to draw: %s\n", error.c_str());
            return kExitBadArguments;
        }
    }
    // The last argument 0 keeps a driver already set in the environment. This has to come before
    // StartView::Open, which opens the window.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);

    const auto started = std::chrono::steady_clock::now();
    ContactSheet::StartView::Settings settings;
    settings.assets = options.assets;
    settings.width = options.tileWidth * options.supersample;
    settings.height = options.tileHeight * options.supersample;
    settings.frames = options.frames;
    std::unique_ptr<ContactSheet::StartView> view = ContactSheet::StartView::Open(settings, error);
    if (!view) {
        std::fprintf(stderr, "contactsheet: the window does not open: %s\n", error.c_str());
        return kExitNoWindow;
    }

    const int count = options.lastRoom - options.firstRoom + 1;
    ContactSheet::SheetPicture::Layout layout;
    // Fewer rooms than columns narrow the sheet, and rows round up: 30 rooms in 5 columns make 6
    // rows, 7 make 2, and 3 rooms make one row of 3. The count is at least 1 here, so the division
    // is never by zero.
    layout.columns = std::min(options.columns, count);
    layout.rows = (count + layout.columns - 1) / layout.columns;
    layout.tileWidth = options.tileWidth;
    layout.tileHeight = options.tileHeight;
    ContactSheet::SheetPicture sheet(layout);
    // Without --bare its sheet is a single pixel nobody writes.
    ContactSheet::SheetPicture bareSheet(options.bare.empty() ? ContactSheet::SheetPicture::Layout{1, 1, 1, 1}
                                                              : layout);

    // Reused for every room; Capture clears the marks first, so a room that fails to load does not
    // report the previous room's.
    std::vector<uint8_t> withScreen, bare;
    std::vector<ContactSheet::StartView::Mark> marks;
    int broken = 0, hidden = 0;
    for (int room = options.firstRoom; room <= options.lastRoom; ++room) {
        // The tile counts from the first room asked for, but the pack from room 1: with --rooms
        // 6-10, room 6 goes into tile 0 and is labelled PACK 2. Room 31 is in pack 7 and takes the
        // first colour again.
        const int index = room - options.firstRoom;
        const int pack = (room - 1) / kRoomsPerPack;
        const ContactSheet::Rgb colour = kPackColours[static_cast<size_t>(pack) % std::size(kPackColours)];
        const std::string note = "PACK " + std::to_string(pack + 1);
        const bool drawn = view->Capture(room, withScreen, options.bare.empty() ? nullptr : &bare, marks, error);
        // Both sheets get the same tiles, labels and rings, differing only in the frame; the null
        // entry stands for a bare sheet nobody asked for.
        for (ContactSheet::SheetPicture* target : {&sheet, options.bare.empty() ? nullptr : &bareSheet}) {
            if (!target) continue;
            if (drawn) {
                target->PutTile(index, target == &sheet ? withScreen : bare, view->Width(), view->Height());
                target->Label(index, colour, std::to_string(room), note);
                for (const auto& mark : marks) {
                    if (!options.marks) break;
                    // Marks are in window pixels, so the view's size goes along for scaling: with
                    // the defaults, x 270 of 540 lands at 135 in the tile.
                    target->Ring(index, mark.x, mark.y, mark.radius, view->Width(), view->Height(),
                                 mark.hiddenBy.empty() ? kClear : kHidden);
                }
            } else {
                target->FillTile(index, {90, 0, 0});
                target->Label(index, kBroken, std::to_string(room), "BROKEN");
            }
        }
        for (const auto& mark : marks) {
            if (mark.hiddenBy.empty()) continue;
            ++hidden;
            // The position is in window pixels, supersampling included, hence the size printed
            // beside it.
            std::printf("room %d: the %s at (%.0f, %.0f) of %dx%d is under %s\n", room, mark.what.c_str(), mark.x,
                        mark.y, view->Width(), view->Height(), mark.hiddenBy.c_str());
        }
        if (!drawn) {
            ++broken;
            std::fprintf(stderr, "contactsheet: room %d not drawn: %s\n", room, error.c_str());
        }
    }
    // A sheet that cannot be saved outranks broken rooms in the exit code, and the bare sheet is
    // then not tried.
    if (!Save(sheet, options.out)) return kExitBadArguments;
    if (!options.bare.empty() && !Save(bareSheet, options.bare)) return kExitBadArguments;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf(
        "contactsheet: rooms %d-%d (%d not drawn, %d figures hidden) on a %dx%d sheet, written to %s%s%s in "
        "%.1f s\n",
        options.firstRoom, options.lastRoom, broken, hidden, sheet.Width(), sheet.Height(), options.out.c_str(),
        options.bare.empty() ? "" : " and ", options.bare.c_str(), seconds);
    // Hidden figures are only reported; they do not fail the run.
    return broken > 0 ? kExitBrokenRoom : kExitOk;
}
