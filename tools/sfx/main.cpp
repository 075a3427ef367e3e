// The sound synthesiser: turns recipe files into the game's WAV clips.
//
//   sfx [--stats] --out DIR RECIPE...   writes DIR/<recipe name>.wav for each recipe
//   sfx --measure WAV...                prints length, peak, loudness, DC and brightness of clips
//
// A recipe that does not parse is reported with its file, line and field; the others are still
// written, and the exit status is 1.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "OggVorbisWriter.h"
#include "synth/ClipRenderer.h"
#include "synth/RecipeParser.h"
#include "synth/SoundStats.h"
#include "synth/WavFile.h"

namespace {

using namespace OrvekGames::Audio::Synth;

void PrintStats(const std::string& name, const std::vector<float>& samples, int rate, size_t bytes) {
    const SoundStats stats = SoundStats::Measure(samples, rate);
    std::printf("%-22s %7.2f s %6zu KB  %5d Hz  peak %6.2f dBFS  rms %6.2f dBFS  dc %+.5f  centroid %5.0f Hz\n",
                name.c_str(), stats.seconds, bytes / 1024, rate, SoundStats::Decibels(stats.peak),
                SoundStats::Decibels(stats.rms), stats.dc, stats.centroidHz);
}

int Usage() {
    std::fprintf(stderr,
                 "usage: sfx [--stats] --out DIR RECIPE...\n"
                 "       sfx --measure WAV...\n");
    return 2;
}

bool ReadFile(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    bytes = text.str();
    return true;
}

int Measure(const std::vector<std::string>& files) {
    int status = 0;
    for (const std::string& path : files) {
        std::string bytes;
        std::string error;
        std::vector<float> samples;
        int rate = 0;
        if (!ReadFile(path, bytes) || !WavFile::Decode(bytes, samples, rate, error)) {
            std::fprintf(stderr, "%s: %s\n", path.c_str(), error.empty() ? "cannot be read" : error.c_str());
            status = 1;
            continue;
        }
        PrintStats(std::filesystem::path(path).filename().string(), samples, rate, bytes.size());
    }
    return status;
}

// About 60 kbit/s for a mono song: soft synth tunes lose nothing audible.
constexpr float kSongQuality = 0.1f;

int Generate(const std::string& outDir, const std::vector<std::string>& recipes, bool stats) {
    std::error_code made;
    std::filesystem::create_directories(outDir, made);
    if (made) {
        std::fprintf(stderr, "%s: cannot be created (%s)\n", outDir.c_str(), made.message().c_str());
        return 1;
    }
    const auto started = std::chrono::steady_clock::now();
    int status = 0;
    for (const std::string& path : recipes) {
        const RecipeResult parsed = RecipeParser::ParseFile(path);
        if (!parsed.recipe) {
            std::fprintf(stderr, "%s\n", parsed.error.c_str());
            status = 1;
            continue;
        }
        const std::vector<float> samples = ClipRenderer::Render(*parsed.recipe);
        // Songs are long: Ogg Vorbis, streamed by the game. Effects stay PCM, ready at once.
        const bool song = parsed.recipe->kind == Recipe::Kind::Song;
        const std::string stem = std::filesystem::path(path).stem().string();
        const std::string name = stem + (song ? ".ogg" : ".wav");
        std::string bytes, error;
        if (song) {
            if (!OggVorbisWriter::Encode(samples, parsed.recipe->sampleRate, kSongQuality, bytes, error)) {
                std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
                status = 1;
                continue;
            }
        } else {
            bytes = WavFile::Encode(samples, parsed.recipe->sampleRate);
        }
        // A clip of the other kind left by an older build would be found first: it goes.
        std::filesystem::remove(std::filesystem::path(outDir) / (stem + (song ? ".wav" : ".ogg")), made);
        if (!WavFile::Write((std::filesystem::path(outDir) / name).string(), bytes, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            status = 1;
            continue;
        }
        if (stats) PrintStats(name, samples, parsed.recipe->sampleRate, bytes.size());
    }
    if (stats) {
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::printf("%zu recipes in %.2f s\n", recipes.size(), seconds);
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> files;
    std::string outDir;
    bool stats = false;
    bool measure = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--stats") {
            stats = true;
        } else if (arg == "--measure") {
            measure = true;
        } else if (arg == "--out" && i + 1 < argc) {
            outDir = argv[++i];
        } else if (arg.rfind("--", 0) == 0) {
            return Usage();
        } else {
            files.push_back(arg);
        }
    }
    if (files.empty()) return Usage();
    if (measure) return Measure(files);
    if (outDir.empty()) return Usage();
    return Generate(outDir, files, stats);
}
