// The contact sheet tool draws the rooms' start views headless (SDL's offscreen driver) into one PNG:
// five tiles a row, each room's own picture, the start screen on one sheet and not on the bare one;
// a room the game cannot load is named and still leaves a sheet.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Texture.h"
#include "support/ProcessTools.h"

namespace {

namespace fs = std::filesystem;
using namespace TestSupport;

constexpr int kTileWidth = 54;
constexpr int kTileHeight = 96;
constexpr int kExitNoWindow = 3;

std::shared_ptr<Engine::Texture> LoadPng(const fs::path& file) {
    const std::string bytes = ReadFile(file);
    std::string error;
    return Engine::Texture::Decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), error);
}

/// The middle half of one cell of the sheet's grid (column, row from the top), as luminance values.
std::vector<float> CellMiddle(const Engine::Texture& sheet, int columns, int rows, int column, int row) {
    const int cellWidth = sheet.Width() / columns, cellHeight = sheet.Height() / rows;
    std::vector<float> out;
    for (int y = row * cellHeight + cellHeight / 4; y < row * cellHeight + cellHeight * 3 / 4; ++y) {
        for (int x = column * cellWidth + cellWidth / 4; x < column * cellWidth + cellWidth * 3 / 4; ++x) {
            const int fromBottom = sheet.Height() - 1 - y;
            const uint8_t* p = &sheet.Pixels()[(static_cast<size_t>(fromBottom) * sheet.Width() + x) * 4];
            out.push_back(0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2]);
        }
    }
    return out;
}

float Range(const std::vector<float>& values) {
    const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
    return *hi - *lo;
}

float MeanDifference(const std::vector<float>& a, const std::vector<float>& b) {
    float sum = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) sum += std::fabs(a[i] - b[i]);
    return a.empty() ? 0.0f : sum / static_cast<float>(a.size());
}

class ContactSheetTool : public ::testing::Test {
protected:
    ContactSheetTool() : folder(MakeTempFolder("jelly-sheet")) {}
    ~ContactSheetTool() override { fs::remove_all(folder); }

    RunResult Sheet(std::vector<std::string> arguments) {
        std::vector<std::string> argv = {JELLY_CONTACTSHEET_EXE, "--assets", JELLY_ASSETS_DIR};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        return RunProgram(argv, {"SDL_VIDEODRIVER=offscreen", "DISPLAY="});
    }

    fs::path folder;
};

TEST_F(ContactSheetTool, EachRoomGetsATileOfItsOwnFiveARowWithTheStartScreenOrBare) {
    const fs::path screen = folder / "sheet.png", bare = folder / "bare.png";
    const std::string tile = std::to_string(kTileWidth) + "x" + std::to_string(kTileHeight);
    const RunResult run = Sheet({"--rooms", "1-6", "--tile", tile, "--frames", "5", "--out", screen.string(), "--bare",
                                 bare.string()});
    if (run.exitCode == kExitNoWindow) SKIP_UNLESS_CI("no OpenGL without a display here: " + run.output);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto withScreen = LoadPng(screen);
    const auto without = LoadPng(bare);
    ASSERT_TRUE(withScreen && without) << run.output;
    // Six rooms: a row of five and one more below.
    EXPECT_GE(withScreen->Width(), 5 * kTileWidth);
    EXPECT_LT(withScreen->Width(), 6 * kTileWidth);
    EXPECT_GE(withScreen->Height(), 2 * kTileHeight);
    EXPECT_LT(withScreen->Height(), 3 * kTileHeight);
    EXPECT_EQ(without->Width(), withScreen->Width());
    EXPECT_EQ(without->Height(), withScreen->Height());

    // Rooms 1 to 3 are three different rooms: three different pictures, each with the start screen on
    // one sheet only.
    std::vector<std::vector<float>> rooms;
    for (int column = 0; column < 3; ++column) {
        rooms.push_back(CellMiddle(*withScreen, 5, 2, column, 0));
        EXPECT_GT(Range(rooms.back()), 60.0f) << "room " << column + 1 << " is drawn, not a blank tile";
        EXPECT_GT(MeanDifference(rooms.back(), CellMiddle(*without, 5, 2, column, 0)), 4.0f)
            << "room " << column + 1 << ": the start screen is on the sheet and not on the bare one";
    }
    EXPECT_GT(MeanDifference(rooms[0], rooms[1]), 4.0f);
    EXPECT_GT(MeanDifference(rooms[0], rooms[2]), 4.0f);
    EXPECT_GT(MeanDifference(rooms[1], rooms[2]), 4.0f);
    EXPECT_LT(Range(CellMiddle(*withScreen, 5, 2, 3, 1)), 1.0f) << "past the last room the sheet is empty";
}

TEST_F(ContactSheetTool, ARoomTheGameCannotLoadIsNamedAndTheSheetIsStillWritten) {
    const fs::path screen = folder / "sheet.png";
    const RunResult run = Sheet({"--rooms", "998-999", "--tile", "54x96", "--frames", "1", "--out", screen.string()});
    if (run.exitCode == kExitNoWindow) SKIP_UNLESS_CI("no OpenGL without a display here: " + run.output);
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("Levels/Room_998"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Levels/Room_999"), std::string::npos) << run.output;
    EXPECT_TRUE(LoadPng(screen)) << run.output;
}

}  // namespace
