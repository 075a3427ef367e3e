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

TEST_F(ContactSheetTool, MarksRingTheStarsTheFriendAndTheCharacterAndChangeNothingElse) {
    const fs::path plain = folder / "plain.png", marked = folder / "marked.png";
    const std::vector<std::string> rooms = {"--rooms", "1-2", "--tile", "108x192", "--frames", "5", "--columns", "2"};
    std::vector<std::string> arguments = rooms;
    arguments.insert(arguments.end(), {"--out", plain.string()});
    const RunResult first = Sheet(arguments);
    if (first.exitCode == kExitNoWindow) SKIP_UNLESS_CI("no OpenGL without a display here: " + first.output);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    arguments = rooms;
    arguments.insert(arguments.end(), {"--out", marked.string(), "--marks"});
    const RunResult second = Sheet(arguments);
    ASSERT_EQ(second.exitCode, 0) << second.output;
    const auto without = LoadPng(plain), with = LoadPng(marked);
    ASSERT_TRUE(without && with);
    ASSERT_EQ(without->Width(), with->Width());
    // Rooms 1 and 2 show their stars, the friend and the character: rings in green (clear) or red (under
    // the start screen) over the same pictures, nothing else changed.
    size_t rings = 0, other = 0;
    for (size_t at = 0; at < with->Pixels().size(); at += 4) {
        const uint8_t* p = &with->Pixels()[at];
        if (std::equal(p, p + 3, &without->Pixels()[at])) continue;
        const bool green = p[0] == 60 && p[1] == 230 && p[2] == 90, red = p[0] == 255 && p[1] == 30 && p[2] == 30;
        ++(green || red ? rings : other);
    }
    EXPECT_GT(rings, 100u);
    EXPECT_EQ(other, 0u);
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
