// The command line of the game and its tools: one table reads the arguments and writes the help.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/device/OptionParser.h"

namespace {

// The start values lie outside what the options accept, -1 for frames and 0 for scale, so a test
// can tell an option that was read from one left alone. The parser fills the option fields, while
// ok and error hold the outcome of the call.
struct Parsed {
    bool headless = false;
    int frames = -1;
    float scale = 0.0f;
    std::string assets;
    bool hand = false;
    std::string level;
    bool ok = false;
    std::string error;
};

// The table keeps references to the fields of into and writes through them during Parse, so into
// must outlive the returned table. The calls can be chained, and their order is the order of the
// help text.
Engine::OptionParser Table(Parsed& into) {
    Engine::OptionParser table("Usage: tool [options]\n\n");
    table.Flag("--headless", into.headless, "no window")
        .Number("--frames", "N", 0, 100, into.frames, "stop after N frames")
        .Share("--scale", "X", 0.25f, 1.0f, into.scale, "how much of the window\nis drawn")
        .OptionalValue(
            "--hand", "LEVEL", into.hand,
            [&into](const std::string& level) {
                // The word is stored before it is judged, so level holds a refused word too.
                // Returning false makes Parse fail, and the error then quotes "steady or shaky" as
                // what the option takes.
                into.level = level;
                return level == "steady" || level == "shaky";
            },
            "steady or shaky", "a thumb's noise")
        .AssetsOption(into.assets, "the build's");
    return table;
}

Parsed Parse(std::vector<const char*> arguments) {
    Parsed parsed;
    // Stands in for the program name that argv starts with, which the parser does not read as an
    // option. The vector is taken by value, so the caller's list is not changed.
    arguments.insert(arguments.begin(), "tool");
    Engine::OptionParser table = Table(parsed);
    parsed.ok = table.Parse(static_cast<int>(arguments.size()), arguments.data(), parsed.error);
    return parsed;
}

struct RefusedCase {
    const char* name;
    std::vector<const char*> arguments;
    const char* error;
};

class RefusedArguments : public ::testing::TestWithParam<RefusedCase> {};

// The whole message is compared, so it has to name the option, what it accepts and the text as
// typed.
TEST_P(RefusedArguments, AreNamedWithWhatTheOptionTakes) {
    const Parsed parsed = Parse(GetParam().arguments);
    EXPECT_FALSE(parsed.ok);
    EXPECT_EQ(parsed.error, GetParam().error);
}

// A missing value and a wrong value get different messages. 101 is one past the inclusive top of
// 100, and 7x shows that a number must use up the whole argument instead of being read as 7. The
// limits of a share are printed briefly, 1.0 as 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedArguments,
    ::testing::Values(RefusedCase{"Unknown", {"--frobnicate"}, "unknown option '--frobnicate' (see --help)"},
                      RefusedCase{"NoValue", {"--frames"}, "--frames needs a value (see --help)"},
                      RefusedCase{"NotANumber", {"--frames", "ten"}, "--frames takes a whole number from 0 to 100, not 'ten'"},
                      RefusedCase{"PastTheTop", {"--frames", "101"}, "--frames takes a whole number from 0 to 100, not '101'"},
                      RefusedCase{"HalfANumber", {"--frames", "7x"}, "--frames takes a whole number from 0 to 100, not '7x'"},
                      RefusedCase{"ShareBelow", {"--scale", "0.1"}, "--scale takes a number from 0.25 to 1, not '0.1'"},
                      RefusedCase{"BadLevel", {"--hand", "wobbly"}, "--hand takes steady or shaky, not 'wobbly'"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OptionParser, ReadsEveryKindOfOption) {
    // 100 is the top of the range for --frames and must be accepted, the counterpart to the
    // refused 101.
    const Parsed parsed = Parse({"--headless", "--frames", "100", "--scale", "0.5", "--assets", "/tmp/content"});
    ASSERT_TRUE(parsed.ok) << parsed.error;
    EXPECT_TRUE(parsed.headless);
    EXPECT_EQ(parsed.frames, 100);
    EXPECT_FLOAT_EQ(parsed.scale, 0.5f);
    EXPECT_EQ(parsed.assets, "/tmp/content");
}

TEST(OptionParser, AnOptionalValueIsTakenOnlyWhenNoOptionFollows) {
    // The next argument starts with dashes, so it is read as its own option and not as the LEVEL.
    // The hand flag is set, but no word reaches the callback and level stays empty.
    const Parsed bare = Parse({"--hand", "--headless"});
    ASSERT_TRUE(bare.ok) << bare.error;
    EXPECT_TRUE(bare.hand);
    EXPECT_TRUE(bare.headless);
    EXPECT_EQ(bare.level, "");
    // Nothing follows at all, which must not count as a missing value the way it does for
    // --frames.
    const Parsed last = Parse({"--hand"});
    EXPECT_TRUE(last.ok && last.hand);
    const Parsed named = Parse({"--hand", "shaky"});
    EXPECT_TRUE(named.ok);
    EXPECT_EQ(named.level, "shaky");
}

TEST(OptionParser, TheHelpListsEveryOptionInOneColumnUnderTheUsage) {
    Parsed parsed;
    const std::string help = Table(parsed).Help();
    // Descriptions start in the same column whatever the length of the option, and the line after
    // a break in a description is indented to it. Brackets mark a value that may be left out.
    // --help is listed first without being added to the table.
    EXPECT_EQ(help,
              "Usage: tool [options]\n"
              "\n"
              "  --help               this text\n"
              "  --headless           no window\n"
              "  --frames N           stop after N frames\n"
              "  --scale X            how much of the window\n"
              "                       is drawn\n"
              "  --hand [LEVEL]       a thumb's noise\n"
              "  --assets DIR         content folder (default: the build's)\n");
}

TEST(OptionParser, HelpIsAskedWithEitherSpelling) {
    for (const char* spelling : {"--help", "-h"}) {
        Parsed parsed;
        // A new table for each spelling, so a help request remembered from the first cannot make
        // the second pass.
        Engine::OptionParser table = Table(parsed);
        const char* argv[] = {"tool", spelling};
        std::string error;
        // Asking for help counts as a successful parse, so a caller has to check HelpAsked as well
        // as the result.
        EXPECT_TRUE(table.Parse(2, argv, error));
        EXPECT_TRUE(table.HelpAsked()) << spelling;
    }
}

}  // namespace
