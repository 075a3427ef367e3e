// The room solver: searches drag sequences headless for scripts that win a room, and reports the
// best star count it reached, so a room designer can check that a room is winnable and how hard.
//
//   solver --room 1 [--trials 400] [--seed 1] [--max-shots 6] [--out Solutions/Room_01.json]
//   solver --difficulty [--room N] [--trials 400] [--jobs 4]
//   solver --hand [LEVEL] [--room N] [--trials 200] [--solution FILE] [--jobs 4]
//
// Each candidate plays in a fresh in-process runtime, exactly as the room tests replay solutions.

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "DifficultyProbe.h"
#include "HandTrial.h"
#include "PlanSearch.h"
#include "RoomRunner.h"
#include "config/GameConfig.h"
#include "gameplay/FriendManager.h"
#include "gameplay/LevelManager.h"
#include "harness/RoomTrial.h"
#include "platform/core/Runtime.h"
#include "platform/device/OptionParser.h"
#include "platform/physics/Collider.h"
#include "platform/reflect/Resources.h"
#include "platform/scene/SceneNode.h"
#include "player/JellyManager.h"
#include "player/PlayerManager.h"
#include "player/PointFollower.h"

namespace {

// Filled by Parse and then read by every mode; main changes one field afterwards, the assets
// folder when none was given. There are two seeds: `seed` drives the random plans and the hand
// noise, while `runtimeSeed` goes to the game's runtime and is not tied to any option, so another
// --seed changes what is tried and not the seed the room runs with.
struct Options {
    std::string room;  // resource path
    std::string assets;
    std::string out;
    std::string play;      // replay this script instead of searching, printing the body's path
    std::string solution;  // --hand: the script to shake (default: the room's recorded solution)
    Solver::HandNoise noise;
    int trials = 400;
    int dragTrials = -1;  // --hand: trials for each drag alone (-1: a quarter of --trials)
    int handTrials = 16;
    int shaken = -1;  // --hand: write this trial's shaken script to --out
    float handFloor = 0.6f;
    std::string from;  // search: start from this script's drags
    uint32_t seed = 1;
    uint32_t runtimeSeed = 1;
    int maxShots = 6;
    int jobs = 0;  // difficulty: rooms measured at once (0: one per core)
    bool robust = true;
    bool difficulty = false;
    bool hand = false;
    // Tells a typed --trials from the default 400, because --hand falls back to 200 instead.
    bool trialsGiven = false;
    bool help = false;
    std::string usage;  // the --help text, when asked for
};

const char* kUsage =
    "Usage: solver --room N|Levels/Room_NN [options]\n"
    "       solver --difficulty [--room N] [options]\n"
    "       solver --hand [steady|hand|shaky|late] [--room N] [options]\n"
    "\n"
    "Searches drag sequences that win the room (random restarts and a beam of the best plans),\n"
    "prints each better winning plan and a JSON summary line.\n"
    "\n";

// Text that is wholly a positive number becomes a path with at least two digits: "7" gives
// Levels/Room_07 and "12" gives Levels/Room_12. Other text, such as "0", "7a" or a full path,
// comes back unchanged.
std::string RoomPathOf(const std::string& text) {
    char* end = nullptr;
    const long number = std::strtol(text.c_str(), &end, 10);
    if (end && *end == '\0' && number > 0) {
        // Room for the longest case: 12 characters of prefix, 19 digits of a 64-bit long and the
        // closing zero make 32.
        char path[32];
        std::snprintf(path, sizeof path, "Levels/Room_%02ld", number);
        return path;
    }
    return text;
}

// Climbs from the running executable's folder towards the root and takes the nearest folder that
// holds assets/Levels. For /a/b/solver it tries /a/b and then /a; the root itself is not tried.
// When the link cannot be read or no folder matches, the relative "assets" is used, which depends
// on the working directory.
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

bool Parse(int argc, char** argv, Options& options, std::string& error) {
    // The option says the opposite of the field it controls, so it is read into a local and
    // inverted once parsing is done.
    bool fragile = false;
    Engine::OptionParser table(kUsage);
    table.Number("--trials", "N", 1, 10000000, options.trials, "plans to play (default 400)", &options.trialsGiven)
        .SeedOption(options.seed, "the search (default 1)")
        .Number("--max-shots", "N", 1, 40, options.maxShots, "drags per plan at most (default 6)")
        .Flag("--fragile", fragile,
              "also accept wins a hand does not repeat (by default a win counts only when\n"
              "--hand-floor of --hand-trials shaken replays of it win too)")
        .Number("--hand-trials", "N", 1, 100000, options.handTrials,
                "shaken replays a contending win is judged by (default 16)")
        .Share("--hand-floor", "X", 0.0f, 1.0f, options.handFloor, "share of them it must win (default 0.6)")
        .Text("--from", "FILE", options.from, "start the search from this script's drags (a solution to improve)")
        .Text("--out", "FILE", options.out, "write the best winning plan there as an input script")
        .Text("--play", "FILE", options.play,
              "no search: replay an input script, printing the body's path every 1/6 s and\n"
              "each arm's shots and releases")
        .Flag("--difficulty", options.difficulty,
              "no search: play --trials random plans (fixed --seed) in the room, or in\n"
              "every room of the game without --room, and print each room's win rate,\n"
              "three-star rate, lost rate and median winning time, then a table")
        .OptionalValue(
            "--hand", "LEVEL", options.hand,
            [&options](const std::string& level) { return Solver::HandNoise::Level(level, options.noise); },
            Solver::HandNoise::LevelNames(),
            "no search: replay the room's recorded solution --trials times (default 200)\n"
            "with a thumb's noise on every drag, each drawing its own from --seed, in the\n"
            "room or every room; print the win, three-star, lost and still-running rates,\n"
            "the aims fired beyond one a drag and the most fragile drag, then a table.\n"
            "LEVEL: steady (aim 1 degree), hand (2 degrees, press and release +-3 frames;\n"
            "the default), shaky (3 degrees), late (+-4 frames, no aim noise)")
        .Text("--solution", "FILE", options.solution, "--hand: shake this script instead of Solutions/Room_NN.json")
        .Number("--shaken", "K", 0, 10000000, options.shaken,
                "--hand: write trial K's shaken script to --out and stop (replay it with --play\n"
                "to see where a shaken line goes wrong)")
        .Number("--drag-trials", "N", 0, 10000000, options.dragTrials,
                "--hand: trials for each drag shaken alone (default: a quarter of --trials;\n"
                "0 skips the fragile-drag search)")
        .Number("--jobs", "N", 1, 256, options.jobs, "rooms measured at once by --difficulty and --hand (default: one per core)")
        .Value(
            "--room", "N|PATH",
            [&options](const std::string& room) {
                // Turned into a resource path right here, so the rest of the program never meets a
                // bare room number. Any text is accepted at this point, whether or not such a room
                // exists.
                options.room = RoomPathOf(room);
                return true;
            },
            "", "the room: its number or its resource path (Levels/Room_NN)")
        .AssetsOption(options.assets, "the build's, next to the game");
    if (!table.Parse(argc, argv, error)) return false;
    options.robust = !fragile;
    options.help = table.HelpAsked();
    if (options.help) options.usage = table.Help();
    // A script belongs to one room, while an empty room means every room to --hand, so the two
    // cannot go together.
    if (!options.solution.empty() && options.room.empty()) {
        error = "--solution needs --room (see --help)";
        return false;
    }
    // --difficulty and --hand read an empty room as all of them. A search needs one room, and so
    // does --play, which is refused here too when it comes without one.
    if (!options.help && !options.difficulty && !options.hand && options.room.empty()) {
        error = "--room is needed (see --help)";
        return false;
    }
    return true;
}

/// The direction from the character's start to the friend, in degrees: random plans lean that way.
bool GoalAngle(const std::string& assets, const std::string& room, float& angle, std::string& error) {
    // This runtime is opened just to read two positions and is gone on return; the plans are
    // played in runtimes of their own.
    Engine::RuntimeOptions runtimeOptions;
    runtimeOptions.assetsRoot = assets;
    Engine::Runtime runtime(runtimeOptions);
    auto trial = OrvekGames::GamePlay::RoomTrial::Open(runtime, room, error);
    if (!trial) return false;
    const OrvekGames::GamePlay::FriendManager* pal = trial->GetRoom().GetFriendManager();
    if (!pal) {
        error = room + ": the room has no friend to reach";
        return false;
    }
    const Engine::Vec3 to = pal->Node().Position() - trial->GetBody()->Position();
    // atan2 covers all four quadrants: a friend 10 right and 10 up gives 45 degrees, one straight
    // to the left gives 180, one straight below gives -90. Depth (z) plays no part.
    angle = std::atan2(to.y, to.x) * 180.0f / 3.14159265f;
    return true;
}

// Passed to PlanSearch::Run as its `onImproved`, so it prints once for each new best win. `trial`
// counts from 0 and is shown from 1. A --from plan that wins is not announced, because StartFrom
// hands over an empty callback. A win that was not judged by hand still has TrialScore's defaults
// and shows as 0 % and fragile.
void PrintPlan(int trial, const Solver::ScoredPlan& best) {
    const auto& r = best.trial.result;
    std::printf("trial %d: won with %d/%d stars and %d kills in %.2f s, %zu drags, health %.1f, a hand wins %.0f %%%s\n",
                trial + 1, r.stars, r.maxStars, r.killedEnemies, r.timer, best.plan.shots.size(), r.health,
                100.0 * best.trial.handWinRate, best.trial.robust ? "" : " (fragile)");
    // Shows each find at once during a long search, even when stdout is a pipe or a file and
    // therefore buffered in blocks.
    std::fflush(stdout);
}

/// Replays a script, printing where the body is, what it has picked up and how the room ended.
int PlayScript(const Options& options) {
    // The exit status tells the endings apart: 2 when the script cannot be loaded, 1 when the room
    // cannot be opened, 3 when the replay ends without a win and 0 when it wins.
    std::string error;
    Engine::InputScript script;
    if (!Engine::InputScript::Load(options.play, script, error)) {
        std::fprintf(stderr, "solver: %s\n", error.c_str());
        return 2;
    }
    Engine::RuntimeOptions runtimeOptions;
    runtimeOptions.assetsRoot = options.assets;
    runtimeOptions.seeded = true;
    // The same runtime seed the measured runs get, so a script written by --shaken meets the same
    // seeded randomness here.
    runtimeOptions.seed = options.runtimeSeed;
    Engine::Runtime runtime(runtimeOptions);
    auto trial = OrvekGames::GamePlay::RoomTrial::Open(runtime, options.room, error);
    if (!trial) {
        std::fprintf(stderr, "solver: %s\n", error.c_str());
        return 1;
    }
    // Ten frames are a sixth of a second at 60 frames a second, the interval the help text
    // promises.
    constexpr int64_t kEvery = 10;
    // Each arm's shots and releases: where a shaken line goes wrong is most often an arm that took
    // another surface than the recorded line's.
    struct ArmState {
        // Once stored, this pointer is compared with null and nothing more. The surface's path is
        // read from the current frame's collider, so a collider destroyed in the meantime is never
        // followed.
        const Engine::Collider* held = nullptr;
        bool flying = false;
    };
    const auto& arms = trial->GetPlayer().jellyManagers;
    std::vector<ArmState> was(arms.size());
    // Prints changes rather than states, by comparing each arm with what it was on the frame
    // before. An arm that is in flight for twenty frames gives one line, on the first of them. The
    // shot is tested first, so an arm that leaves one surface and starts flying on the same frame
    // prints the shot and no release.
    const auto printShots = [&](int64_t frame) {
        for (size_t a = 0; a < arms.size(); ++a) {
            const OrvekGames::Player::JellyManager* arm = arms[a].Get();
            if (!arm) continue;
            const ArmState now{arm->ConnectedCollider(), arm->GetFollower() && arm->GetFollower()->IsFlying()};
            if (now.flying && !was[a].flying) {
                // An arm that flies without a connected collider is reported as shooting at a
                // mine.
                std::printf("frame %4lld  arm %zu shoots at %s\n", static_cast<long long>(frame), a + 1,
                            now.held ? now.held->Node().Path().c_str() : "a mine");
            } else if (!now.held && was[a].held) {
                std::printf("frame %4lld  arm %zu lets go\n", static_cast<long long>(frame), a + 1);
            }
            // Has to come after both comparisons, or no change would ever be seen.
            was[a] = now;
        }
    };
    const auto result = trial->Play(script, script.LastFrame() + Solver::RoomRunner::kSettleFrames, 30,
                                    [&](const OrvekGames::GamePlay::RoomTrial& t) {
                                        const auto r = t.Result();
                                        printShots(r.frames);
                                        if (r.frames % kEvery == 0) {
                                            const Engine::Vec3 at = t.GetBody()->Position();
                                            std::printf("frame %4lld  body %7.1f %7.1f  stars %d  kills %d  health %.1f\n",
                                                        static_cast<long long>(r.frames), at.x, at.y, r.stars,
                                                        r.killedEnemies, r.health);
                                        }
                                        // RoomRunner's callback turns false once the body drops
                                        // below its fall line. This one stays true, so the fall
                                        // itself can be followed in the output.
                                        return true;
                                    });
    std::printf(
        "{\"room\": \"%s\", \"outcome\": \"%s\", \"stars\": %d, \"maxStars\": %d, \"timer\": %.3f, "
        "\"killedEnemies\": %d, \"health\": %.1f, \"endFrame\": %lld}\n",
        options.room.c_str(), OrvekGames::GamePlay::RoomTrialResult::OutcomeName(result.outcome), result.stars,
        result.maxStars, result.timer, result.killedEnemies, result.health, static_cast<long long>(result.endFrame));
    return result.outcome == OrvekGames::GamePlay::RoomOutcome::Won ? 0 : 3;
}

/// The rooms --difficulty measures: the one asked for, or every room of the game in order.
bool DifficultyRooms(const Options& options, std::vector<std::string>& rooms, std::string& error) {
    if (!options.room.empty()) {
        rooms = {options.room};
        return true;
    }
    // How many rooms there are is part of the game's own config, and loading that takes a runtime,
    // even though no room is opened here.
    Engine::RuntimeOptions runtimeOptions;
    runtimeOptions.assetsRoot = options.assets;
    Engine::Runtime runtime(runtimeOptions);
    auto config = runtime.GetResources().Load<OrvekGames::GameConfig>("Configs/GameConfig", &error);
    if (!config) return false;
    // Rooms count from 1 and go through the same naming as --room, so 1 becomes Levels/Room_01.
    for (int32_t number = 1; number <= config->GetMaxLevels(); ++number) rooms.push_back(RoomPathOf(std::to_string(number)));
    return true;
}

/// One room's figures, measured in this process.
bool MeasureRoom(const Options& options, const std::string& room, Solver::DifficultyFigures& figures,
                 std::string& error) {
    // Apart from the drag limit and the direction of the goal, the random plans use the default
    // settings; the --hand-trials, --hand-floor and --fragile choices are not passed on.
    Solver::PlanSearch::Settings settings;
    settings.maxShots = options.maxShots;
    if (!GoalAngle(options.assets, room, settings.towardGoal, error)) return false;
    Solver::RoomRunner runner(options.assets, room, options.runtimeSeed);
    return Solver::DifficultyProbe(runner, options.seed, settings).Measure(options.trials, figures, error);
}

/// The recorded solution of `room` ("Levels/Room_07" → Solutions/Room_07.json), or --solution.
std::string SolutionPathOf(const Options& options, const std::string& room) {
    if (!options.solution.empty()) return options.solution;
    // With no slash in the name, find_last_of returns npos, npos + 1 wraps round to 0 and the
    // whole text is kept.
    const std::string name = room.substr(room.find_last_of('/') + 1);
    return options.assets + "/Solutions/" + name + ".json";
}

/// One room's solution in a person's hands, measured in this process.
bool MeasureHand(const Options& options, const std::string& room, Solver::HandFigures& figures, std::string& error) {
    Engine::InputScript solution;
    if (!Engine::InputScript::Load(SolutionPathOf(options, room), solution, error)) return false;
    const int trials = options.trialsGiven ? options.trials : 200;
    // Any negative value asks for the default, a quarter of the trials but at least one: 200
    // trials give 50, and 3 give 1 instead of 0. An explicit 0 passes through and makes Measure
    // skip the single-drag part.
    const int dragTrials = options.dragTrials >= 0 ? options.dragTrials : std::max(trials / 4, 1);
    Solver::RoomRunner runner(options.assets, room, options.runtimeSeed);
    // HandTrial keeps references to the runner and the solution, so both must be locals that
    // outlive this call.
    return Solver::HandTrial(runner, solution, options.noise, options.seed).Measure(trials, dragTrials, figures, error);
}

/// A room being measured in a child process, so that rooms run on several cores without sharing a
/// runtime. The child writes its figures (plain numbers) to the pipe, or prints its error and writes
/// nothing.
struct Measuring {
    // Stays -1 when the pipe or the fork failed. FinishMeasuring then returns false and touches
    // neither the process nor the pipe.
    pid_t pid = -1;
    int pipe = -1;
};

// Forks a child that runs `measure` and returns the read end of its pipe, which FinishMeasuring
// must later close. `Figures` crosses as raw bytes, so it may hold plain values only: a string or
// vector inside it would arrive as a pointer into the child's memory. The child never returns from
// here, since each of its paths ends in _exit.
template <class Figures, class Measure>
Measuring StartMeasuring(const Measure& measure) {
    int ends[2];
    if (::pipe(ends) != 0) return {};
    // Text still sitting in the buffers would be copied into the child by fork and could then be
    // printed twice.
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(ends[0]);
        Figures figures;
        std::string error;
        if (measure(figures, error)) {
            // A short write counts as a failure. The parent notices it by the number of bytes it
            // receives, not by this exit status.
            if (::write(ends[1], &figures, sizeof figures) != static_cast<ssize_t>(sizeof figures)) _exit(1);
        } else {
            std::fprintf(stderr, "solver: %s\n", error.c_str());
        }
        // _exit skips the exit handlers and static destructors inherited from the parent, and does
        // not flush stdio either, so the error text is flushed by hand.
        std::fflush(stderr);
        _exit(0);
    }
    ::close(ends[1]);
    // The parent's copy of the write end is closed by now. While it stayed open, a child that
    // wrote nothing would leave the parent waiting for the end of the data forever, and children
    // forked later would inherit it as well.
    if (pid < 0) {
        ::close(ends[0]);
        return {};
    }
    return {pid, ends[0]};
}

/// Waits for the child; false when it handed over no figures.
template <class Figures>
bool FinishMeasuring(const Measuring& measuring, Figures& figures) {
    if (measuring.pid < 0) return false;
    size_t got = 0;
    auto* bytes = reinterpret_cast<char*>(&figures);
    // A read may return fewer bytes than asked for, so the pieces are joined until the struct is
    // full. A child that failed closes the pipe without writing, which gives 0 and ends the loop.
    while (got < sizeof figures) {
        const ssize_t n = ::read(measuring.pipe, bytes + got, sizeof figures - got);
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(measuring.pipe);
    // Collects the finished child so that it does not linger as a zombie. Its status is not looked
    // at, because the byte count alone decides.
    int status = 0;
    ::waitpid(measuring.pid, &status, 0);
    // After false, `figures` may be partly overwritten; MeasureRooms records the result in
    // `measured`, and the tables go by that.
    return got == sizeof figures;
}

/// Measures every room of `rooms` with `measure(room, figures, error)`, `jobs` rooms at once, printing
/// each room's figures in room order as they come; `measured[i]` says which rooms handed some over.
template <class Figures, class Measure, class Print>
void MeasureRooms(const std::vector<std::string>& rooms, size_t jobs, const Measure& measure, const Print& print,
                  std::vector<Figures>& figures, std::vector<bool>& measured) {
    figures.assign(rooms.size(), Figures{});
    measured.assign(rooms.size(), false);
    std::vector<Measuring> running(rooms.size());
    size_t started = 0;
    for (size_t next = 0; next < rooms.size(); ++next) {
        // Keeps a window of `jobs` rooms going, counted from the one being waited for. With 4 jobs
        // and 10 rooms, rooms 0 to 3 start, and room 4 starts once room 0 has been collected. If
        // room 0 is slow, rooms 1 to 3 may finish meanwhile, but nothing new starts until it is
        // done. `jobs` has to be at least 1, or no child would start.
        while (started < rooms.size() && started < next + jobs) {
            const std::string& room = rooms[started];
            // Capturing by reference works because the child runs the lambda inside this very
            // call, on its own copy of the parent's memory.
            running[started] = StartMeasuring<Figures>(
                [&](Figures& out, std::string& error) { return measure(room, out, error); });
            ++started;
        }
        measured[next] = FinishMeasuring(running[next], figures[next]);
        // A failed room prints nothing here; its child has written the reason to stderr if
        // `measure` gave one.
        if (measured[next]) print(rooms[next], figures[next]);
    }
}

size_t JobsOf(const Options& options) {
    // hardware_concurrency may return 0 when the number of cores is unknown, hence the floor of
    // one job.
    return options.jobs > 0 ? static_cast<size_t>(options.jobs) : std::max<size_t>(1, std::thread::hardware_concurrency());
}

// Reads the digits at the end of the path: Levels/Room_07 gives 7, as atoi takes the leading zero
// as decimal. A path that does not end in a digit gives 0. For text made of digits alone, npos + 1
// wraps to 0 and the whole text is read.
int RoomNumberOf(const std::string& room) {
    const size_t digits = room.find_last_not_of("0123456789");
    return digits + 1 < room.size() ? std::atoi(room.c_str() + digits + 1) : 0;
}

constexpr int kRoomsPerPack = 5;  // the game's packs hold five rooms each

// One JSON object a line for other programs to read. Rates are shares here, such as 0.250, where
// the table shows 25.0 %.
void PrintFigures(const std::string& room, const Solver::DifficultyFigures& f) {
    std::printf(
        "{\"room\": \"%s\", \"plans\": %d, \"winRate\": %.3f, \"threeStarRate\": %.3f, \"lostRate\": %.3f, "
        "\"medianWinTime\": %.2f}\n",
        room.c_str(), f.plans, f.WinRate(), f.AllStarsRate(), f.LostRate(), f.medianWinTime);
    std::fflush(stdout);
}

/// The figures of every room measured, as a Markdown table for the README and the designers.
void PrintTable(const std::vector<std::string>& rooms, const std::vector<Solver::DifficultyFigures>& figures,
                const std::vector<bool>& measured) {
    std::printf("\n| room | pack | wins | three stars | lost | median win |\n|---:|---:|---:|---:|---:|---:|\n");
    for (size_t i = 0; i < rooms.size(); ++i) {
        const int number = RoomNumberOf(rooms[i]);
        if (!measured[i]) {
            // Rooms 1 to 5 fall in pack 1, and room 6 gives (6 - 1) / 5 + 1 = 2. A path without a
            // number counts as room 0 and lands in pack 1 too, since -1 / 5 rounds to 0. An
            // unmeasured room keeps its row, filled with dashes.
            std::printf("| %d | %d | — | — | — | — |\n", number, (number - 1) / kRoomsPerPack + 1);
            continue;
        }
        const Solver::DifficultyFigures& f = figures[i];
        std::printf("| %d | %d | %.1f %% | %.1f %% | %.1f %% | ", number, (number - 1) / kRoomsPerPack + 1,
                    100.0 * f.WinRate(), 100.0 * f.AllStarsRate(), 100.0 * f.LostRate());
        // Without a win there is no median time to show, so the cell gets a dash.
        if (f.wins > 0) {
            std::printf("%.1f s |\n", f.medianWinTime);
        } else {
            std::printf("— |\n");
        }
    }
}

// When no drag was shaken alone, `fragileDrag` is 0 and `fragileWinRate` keeps its default 1.000,
// so a reader of this line should check the drag number before using the rate.
void PrintHandFigures(const std::string& room, const Solver::HandFigures& f) {
    std::printf(
        "{\"room\": \"%s\", \"trials\": %d, \"winRate\": %.3f, \"threeStarRate\": %.3f, \"lostRate\": %.3f, "
        "\"runningRate\": %.3f, \"extraShots\": %d, \"solutionWon\": %s, \"solutionStars\": %d, \"maxStars\": %d, "
        "\"solutionExtraShots\": %d, \"drags\": %d, \"fragileDrag\": %d, \"fragileWinRate\": %.3f}\n",
        room.c_str(), f.trials, f.WinRate(), f.AllStarsRate(), f.LostRate(), f.RunningRate(), f.extraShots,
        f.solutionWon ? "true" : "false", f.solutionStars, f.maxStars, f.solutionExtraShots, f.drags, f.fragileDrag,
        f.fragileWinRate);
    std::fflush(stdout);
}

void PrintHandTable(const std::vector<std::string>& rooms, const std::vector<Solver::HandFigures>& figures,
                    const std::vector<bool>& measured, const Solver::HandNoise& noise) {
    std::printf("\n%s level (aim %.1f degrees, timing +-%d frames)\n\n", noise.name, noise.aimSpread, noise.timing);
    std::printf("| room | pack | won | three stars | lost | running | most fragile drag |\n|---:|---:|---:|---:|---:|---:|---|\n");
    for (size_t i = 0; i < rooms.size(); ++i) {
        const int number = RoomNumberOf(rooms[i]);
        if (!measured[i]) {
            std::printf("| %d | %d | — | — | — | — | — |\n", number, (number - 1) / kRoomsPerPack + 1);
            continue;
        }
        const Solver::HandFigures& f = figures[i];
        std::printf("| %d | %d | %.0f %% | %.0f %% | %.0f %% | %.0f %% | ", number, (number - 1) / kRoomsPerPack + 1,
                    100.0 * f.WinRate(), 100.0 * f.AllStarsRate(), 100.0 * f.LostRate(), 100.0 * f.RunningRate());
        // It is 0 after --drag-trials 0, and also for a solution without drags. Otherwise it
        // already counts from 1 and is printed as it is.
        if (f.fragileDrag > 0) {
            std::printf("%d of %d (%.0f %% won) |\n", f.fragileDrag, f.drags, 100.0 * f.fragileWinRate);
        } else {
            std::printf("— |\n");
        }
    }
}

/// The rooms asked for (one, or every room of the game), measured several at once by `measure`, each
/// room's figures printed in room order as they come and `table` printed over them when there are several;
/// 0 when every room handed over its figures.
template <class Figures, class Measure, class Print, class Table>
int MeasureEveryRoom(const Options& options, const Measure& measure, const Print& print, const Table& table) {
    std::vector<std::string> rooms;
    std::string error;
    if (!DifficultyRooms(options, rooms, error)) {
        std::fprintf(stderr, "solver: %s\n", error.c_str());
        return 1;
    }
    std::vector<Figures> figures;
    std::vector<bool> measured;
    MeasureRooms(rooms, JobsOf(options), measure, print, figures, measured);
    if (rooms.size() > 1) table(rooms, figures, measured);
    // One failed room makes the status 1, but the others are still measured and printed first.
    return std::all_of(measured.begin(), measured.end(), [](bool ok) { return ok; }) ? 0 : 1;
}

/// --difficulty: random plans in each room, several rooms at once, the results printed in room order.
int MeasureDifficulty(const Options& options) {
    return MeasureEveryRoom<Solver::DifficultyFigures>(
        options,
        [&](const std::string& room, Solver::DifficultyFigures& out, std::string& why) {
            return MeasureRoom(options, room, out, why);
        },
        PrintFigures, PrintTable);
}

/// --hand --shaken K: one trial's shaken script, for a designer to replay.
int WriteShaken(const Options& options) {
    std::string error;
    Engine::InputScript solution;
    // Checked here and not in Parse, and before anything is loaded.
    if (options.room.empty() || options.out.empty()) {
        std::fprintf(stderr, "solver: --shaken needs --room and --out\n");
        return 2;
    }
    if (!Engine::InputScript::Load(SolutionPathOf(options, options.room), solution, error)) {
        std::fprintf(stderr, "solver: %s\n", error.c_str());
        return 1;
    }
    // HandTrial wants a runner, but no room is played here: Shaken only works on the script.
    Solver::RoomRunner runner(options.assets, options.room, options.runtimeSeed);
    const Solver::HandTrial trial(runner, solution, options.noise, options.seed);
    // Called without a drag number, so every drag is shaken, as in Measure's main loop. With the
    // same --seed and level, K is that loop's index, counted from 0, so the file holds exactly the
    // script that trial played.
    if (!trial.Shaken(options.shaken).Save(options.out, error)) {
        std::fprintf(stderr, "solver: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

/// --hand: each room's solution shaken by a thumb's noise, several rooms at once.
int MeasureHands(const Options& options) {
    // The table is wrapped in a lambda because its heading names the noise level, which
    // MeasureEveryRoom does not pass along.
    return MeasureEveryRoom<Solver::HandFigures>(
        options,
        [&](const std::string& room, Solver::HandFigures& out, std::string& why) {
            return MeasureHand(options, room, out, why);
        },
        PrintHandFigures,
        [&](const std::vector<std::string>& rooms, const std::vector<Solver::HandFigures>& figures,
            const std::vector<bool>& measured) { PrintHandTable(rooms, figures, measured, options.noise); });
}

}  // namespace

// Picks one mode and turns its result into the exit status. For a search that is 0 when a win was
// found, 3 when the search ran but found none, 1 when the room, a script or the output file
// failed, and 2 for bad arguments.
int main(int argc, char** argv) {
    Options options;
    std::string error;
    if (!Parse(argc, argv, options, error)) {
        std::fprintf(stderr, "solver: %s\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(options.usage.c_str(), stdout);
        return 0;
    }
    if (options.assets.empty()) options.assets = DefaultAssets();
    // The order settles what happens when several modes are given: --play comes before
    // --difficulty, and that before --hand. --shaken counts only together with --hand and has to
    // be tested first, or the full measuring would run instead.
    if (!options.play.empty()) return PlayScript(options);
    if (options.difficulty) return MeasureDifficulty(options);
    if (options.hand && options.shaken >= 0) return WriteShaken(options);
    if (options.hand) return MeasureHands(options);

    Solver::PlanSearch::Settings settings;
    settings.maxShots = options.maxShots;
    settings.robust = options.robust;
    settings.handTrials = options.handTrials;
    settings.handFloor = options.handFloor;
    // Replaces the default lean of 90 degrees, straight up, with this room's real direction.
    if (!GoalAngle(options.assets, options.room, settings.towardGoal, error)) {
        std::fprintf(stderr, "solver: %s\n", error.c_str());
        return 1;
    }
    Solver::RoomRunner runner(options.assets, options.room, options.runtimeSeed);
    Solver::PlanSearch search(runner, options.seed, settings);
    if (!options.from.empty()) {
        Engine::InputScript start;
        // The script is reduced to a plan, so the search starts from its press frames and first
        // aims, redrawn with the standard drag shape and spacing. If loading fails, StartFrom is
        // not reached and `error` holds the loader's reason.
        if (!Engine::InputScript::Load(options.from, start, error) || !search.StartFrom(Solver::ShotPlan::FromScript(start), error)) {
            std::fprintf(stderr, "solver: %s\n", error.c_str());
            return 1;
        }
    }
    // False means the room could not be played. Finding no win is not an error and is reported
    // below.
    if (!search.Run(options.trials, PrintPlan, error)) {
        std::fprintf(stderr, "solver: %s\n", error.c_str());
        return 1;
    }

    const Solver::ScoredPlan* best = search.BestWin();
    // The beam is sorted best first and also holds plans that did not win, so its front gives
    // figures such as the room's star count even when `best` is null. Both pointers lead into
    // `search` and would not survive another Run.
    const Solver::ScoredPlan* nearest = search.Beam().empty() ? nullptr : &search.Beam().front();
    // Saved without the drags after the room's end, the same trimmed form the hand trials judged.
    // Without a win or without --out, nothing is written.
    if (best && !options.out.empty() && !best->plan.EndingAt(best->trial.result.endFrame).ToScript().Save(options.out, error)) {
        std::fprintf(stderr, "solver: %s\n", error.c_str());
        return 1;
    }
    // "trials" can exceed --trials, because judging a win by hand adds its replays: with 400 plans
    // and two judged wins at 16 shaken replays each, it is 400 + 2 * 17 = 434.
    std::printf(
        "{\"room\": \"%s\", \"trials\": %d, \"wins\": %d, \"winnable\": %s, \"bestStars\": %d, \"maxStars\": %d, "
        "\"bestTime\": %.3f, \"bestKills\": %d, \"lost\": %d, \"robust\": %s, \"handWinRate\": %.3f, \"closest\": %.2f, "
        "\"worked\": %d}\n",
        options.room.c_str(), search.TrialsRun(), search.Wins(), best ? "true" : "false",
        best ? best->trial.result.stars : 0, nearest ? nearest->trial.result.maxStars : 0,
        best ? best->trial.result.timer : 0.0f, best ? best->trial.result.killedEnemies : 0, search.Losses(),
        best && best->trial.robust ? "true" : "false", best ? best->trial.handWinRate : 0.0f,
        nearest ? nearest->trial.closest : 0.0f,
        nearest ? nearest->trial.worked : 0);
    return best ? 0 : 3;
}
