/*
 * Each log call ends in WriteLine, which under one mutex records the text in the attached captures
 * and then prints it to stderr unless one of them is silent. The printf-style calls first format
 * through FormatV, then join the plain path at Write, where text holding control characters or
 * broken UTF-8 is escaped. Captures attach and detach under that same mutex, so the list cannot
 * change while a line is being delivered.
 */
#include "platform/device/Log.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <vector>

#include "platform/device/LogCapture.h"
#include "platform/device/Utf8.h"
#include "platform/device/detail/LogSink.h"

namespace Engine {

namespace {

// Function-local statics so logging from static initialisers of other files is safe.
std::vector<LogCapture*>& Captures() {
    static std::vector<LogCapture*> captures;
    return captures;
}

// Control characters and the C1 range would break the line or reach the terminal as commands.
bool IsControl(uint32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// Scans without building anything, so a clean line goes on to WriteLine uncopied; broken UTF-8
// counts as well as control characters.
bool NeedsEscaping(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        uint32_t c = 0;
        if (!Utf8::Next(text, i, c) || IsControl(c)) return true;
    }
    return false;
}

constexpr size_t kShortLine = 512;

// Formats into `small` when the line fits (it nearly always does: no allocation), else into `large`.
std::string_view FormatV(char (&small)[kShortLine], std::string& large, const char* format, va_list args) {
    // The first vsnprintf uses up its argument list, so it gets the copy and `args` stays fresh
    // for a second pass.
    va_list copy;
    va_copy(copy, args);
    const int needed = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (needed < 0) {
        large = std::string("(bad log format) ") + format;
        return large;
    }
    // The count leaves out the terminator: 511 characters still fit the 512-byte buffer, 512 go to
    // `large`.
    if (static_cast<size_t>(needed) < sizeof small) return std::string_view(small, static_cast<size_t>(needed));
    large.assign(static_cast<size_t>(needed), '\0');
    // The extra one is for the terminator, which lands on the string's own closing null.
    std::vsnprintf(large.data(), large.size() + 1, format, args);
    return large;
}

void WriteLine(LogLevel level, std::string_view text) {
    // Held through the whole loop. The mutex is not recursive, so Record must neither lock it nor
    // log.
    std::lock_guard<std::mutex> lock(detail::LogSinkMutex());
    bool silent = false;
    for (LogCapture* capture : Captures()) {
        capture->Record(level, text);
        silent = silent || capture->SilencesStderr();
    }
    // The precision bounds the print because a string_view need not end in a null.
    if (!silent) std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()), text.data());
}

}  // namespace

namespace detail {

std::mutex& LogSinkMutex() {
    static std::mutex mutex;
    return mutex;
}

void AttachCapture(LogCapture* capture) {
    std::lock_guard<std::mutex> lock(LogSinkMutex());
    Captures().push_back(capture);
}

void DetachCapture(LogCapture* capture) {
    std::lock_guard<std::mutex> lock(LogSinkMutex());
    auto& captures = Captures();
    // Once this returns, no writer can still reach the capture, so its owner may destroy it.
    captures.erase(std::remove(captures.begin(), captures.end(), capture), captures.end());
}

}  // namespace detail

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    // Reached only by a value outside the enum.
    return "info";
}

std::string Log::Escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const size_t start = i;
        uint32_t c = 0;
        const bool valid = Utf8::Next(text, i, c);
        char escaped[12];
        if (!valid) {
            // Next steps over one byte on failure, so each bad byte gets its own escape, read from
            // the text because `c` no longer holds it.
            std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(text[start]));
            out += escaped;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (IsControl(c)) {
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            out += escaped;
        } else {
            // Valid multi-byte characters are copied whole, as the bytes Next consumed.
            out.append(text.substr(start, i - start));
        }
    }
    return out;
}

void Log::Write(LogLevel level, std::string_view text) {
    // Saved or typed text inside a line must not forge another line or reach the terminal as a command.
    if (NeedsEscaping(text)) {
        WriteLine(level, Escaped(text));
    } else {
        WriteLine(level, text);
    }
}

void Log::Infof(const char* format, ...) {
    va_list args;
    va_start(args, format);
    char small[kShortLine];
    std::string large;
    const std::string_view text = FormatV(small, large, format, args);
    va_end(args);
    Write(LogLevel::Info, text);
}

void Log::Warningf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    char small[kShortLine];
    std::string large;
    const std::string_view text = FormatV(small, large, format, args);
    va_end(args);
    Write(LogLevel::Warning, text);
}

void Log::Errorf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    char small[kShortLine];
    std::string large;
    const std::string_view text = FormatV(small, large, format, args);
    va_end(args);
    Write(LogLevel::Error, text);
}

}  // namespace Engine
