/*
 * Checks logging by what reaches two observers: LogCapture objects, which record lines while they
 * exist, and the process's stderr, which StderrRedirect swaps for a temporary file. Messages go in
 * through the plain or printf-style calls, and the tests compare levels, escaped text and order.
 * Captures and the redirect act on process-wide state, so each is confined to a scope and undone
 * at its end.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/device/Log.h"
#include "platform/device/LogCapture.h"

namespace Engine {
namespace {

TEST(Log, CaptureRecordsLevelAndTextInOrder) {
    LogCapture capture;
    Log::Info("room 3 loaded");
    Log::Warning("no tutorial helper");
    Log::Error("config missing");
    const auto lines = capture.Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].level, LogLevel::Info);
    EXPECT_EQ(lines[0].text, "room 3 loaded");
    EXPECT_EQ(lines[1].level, LogLevel::Warning);
    EXPECT_EQ(lines[2].level, LogLevel::Error);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "tutorial"));
    EXPECT_FALSE(capture.Contains(LogLevel::Error, "tutorial")) << "the level must match too";
    capture.Clear();
    EXPECT_TRUE(capture.Lines().empty());
}

TEST(Log, SavedOrTypedTextCannotForgeALineOrCommandTheTerminal) {
    struct Case {
        std::string text;
        std::string line;
    };
    // Line breaks and control codes must become visible text, while valid UTF-8 such as the emoji
    // passes unchanged. The C1 literal is written in two pieces because a hex escape would
    // otherwise swallow the digit 2 that follows.
    const Case cases[] = {
        {"nick: Ann\n[error] forged", "nick: Ann\\n[error] forged"},
        {"tab\there\rback", "tab\\there\\rback"},
        {"colour \x1b[31mred", "colour \\u001b[31mred"},
        {"c1 \xC2\x9B"
         "2J",
         "c1 \\u009b2J"},                             // the one-byte form of the escape sequence start
        {"bad \xFF\xC0\xAF", "bad \\xff\\xc0\\xaf"},  // invalid and overlong bytes
        {"Zoë 🙂 fine", "Zoë 🙂 fine"},
    };
    for (const Case& c : cases) {
        LogCapture capture;
        Log::Info(c.text);
        // Text with an embedded newline must still count as one line.
        ASSERT_EQ(capture.Lines().size(), 1u);
        EXPECT_EQ(capture.Lines()[0].text, c.line);
    }
}

TEST(Log, FormattedVariantsFormatLikePrintf) {
    LogCapture capture;
    Log::Infof("%d stars in room %02d", 3, 7);
    Log::Warningf("%s", "plain");
    const std::string longText(2000, 'x');
    Log::Errorf("long: %s!", longText.c_str());
    const auto lines = capture.Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, "3 stars in room 07");
    EXPECT_EQ(lines[1].text, "plain");
    EXPECT_EQ(lines[2].text, "long: " + longText + "!") << "text longer than the stack buffer is kept whole";
}

TEST(Log, NestedCapturesBothSeeLinesAndStopWhenGone) {
    LogCapture outer;
    {
        LogCapture inner;
        Log::Info("both");
        EXPECT_EQ(inner.Lines().size(), 1u);
    }
    Log::Info("outer only");
    // The outer capture holds both lines, so the inner one neither took the first from it nor cut
    // it off when destroyed.
    EXPECT_EQ(outer.Lines().size(), 2u);
}

// Points stderr at a temporary file for the test's lifetime and returns what was written.
class StderrRedirect {
public:
    StderrRedirect() {
        // Flushing before the swap sends text already buffered to the real stderr instead of into
        // the test's file.
        std::fflush(stderr);
        file = std::tmpfile();
        // The duplicate keeps the original stderr reachable, since dup2 closes what the descriptor
        // pointed to.
        saved = dup(STDERR_FILENO);
        dup2(fileno(file), STDERR_FILENO);
    }
    ~StderrRedirect() {
        Restore();
        std::fclose(file);
    }
    // Ends the redirect before reading, so later output isn't collected; call it once the lines of
    // interest are logged.
    std::string Text() {
        Restore();
        // The redirected descriptor shares its position with the file, which now stands at the end
        // of the written text.
        std::rewind(file);
        std::string text;
        // c is an int so that the byte 0xFF stays distinct from EOF.
        for (int c; (c = std::fgetc(file)) != EOF;) text.push_back(static_cast<char>(c));
        return text;
    }

private:
    void Restore() {
        // Makes a second call harmless: Text restores early and the destructor calls this again.
        if (saved < 0) return;
        // Must come before dup2, so that pending text still lands in the file.
        std::fflush(stderr);
        dup2(saved, STDERR_FILENO);
        close(saved);
        saved = -1;
    }
    std::FILE* file = nullptr;
    int saved = -1;
};

TEST(Log, LinesGoToStderrWithTheirLevelUnlessSilenced) {
    std::string written;
    {
        StderrRedirect redirect;
        // Passing false records lines while still letting them through to stderr; the default
        // capture below silences them.
        LogCapture listening(false);
        Log::Info("hello");
        Log::Warning("careful");
        Log::Errorf("broken %d", 2);
        written = redirect.Text();
    }
    EXPECT_EQ(written, "[info] hello\n[warning] careful\n[error] broken 2\n");
    {
        StderrRedirect redirect;
        LogCapture silent;
        Log::Error("quiet");
        written = redirect.Text();
        EXPECT_TRUE(silent.Contains(LogLevel::Error, "quiet"));
    }
    EXPECT_EQ(written, "");
}

}  // namespace
}  // namespace Engine
