// Every input kept under tests/fuzz-regressions/<target>/ (found by scripts/fuzz.sh, then fixed) and
// every seed goes through its fuzz target's code again: a target aborts on any broken promise, so a
// passing run means none of them crashes, hangs or round-trips wrongly any more.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FuzzTargets.h"

namespace {

namespace fs = std::filesystem;

struct TargetCase {
    const char* name;
    void (*run)(const uint8_t*, size_t);
    std::vector<std::string> folders;  // relative to the source tree
};

std::vector<fs::path> FilesIn(const std::string& folder) {
    std::vector<fs::path> files;
    const fs::path root = fs::path(JELLY_SOURCE_DIR) / folder;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(root, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        if (it->is_regular_file()) files.push_back(it->path());
    }
    return files;
}

class FuzzRegressionTest : public ::testing::TestWithParam<TargetCase> {};

TEST_P(FuzzRegressionTest, EveryKeptInputAndSeedPassesItsTarget) {
    Fuzz::SetContentRoot(JELLY_ASSETS_DIR);
    int inputs = 0;
    for (const std::string& folder : GetParam().folders) {
        for (const fs::path& file : FilesIn(folder)) {
            std::ifstream in(file, std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            SCOPED_TRACE(file.string());
            GetParam().run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
            ++inputs;
        }
    }
    EXPECT_GT(inputs, 0) << "no inputs found for " << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Targets, FuzzRegressionTest,
    ::testing::Values(TargetCase{"Template", Fuzz::Template, {"tests/fuzz-regressions/template", "tests/fuzz-seeds/template", "assets/Levels", "assets/Props"}},
                      TargetCase{"Record", Fuzz::Record, {"tests/fuzz-regressions/record", "tests/fuzz-seeds/record"}},
                      TargetCase{"InputScript", Fuzz::InputScript, {"tests/fuzz-regressions/inputscript", "tests/fuzz-seeds/inputscript", "assets/Solutions"}},
                      TargetCase{"Recipe", Fuzz::Recipe, {"tests/fuzz-regressions/recipe", "tools/sfx/recipes"}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
