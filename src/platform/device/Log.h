#pragma once

#include <string>
#include <string_view>

// printf-style format checking where the compiler supports it.
#if defined(__GNUC__) || defined(__clang__)
#define JELLY_PRINTF_FORMAT(fmtIndex, firstArg) __attribute__((format(printf, fmtIndex, firstArg)))
#else
#define JELLY_PRINTF_FORMAT(fmtIndex, firstArg)
#endif

namespace Engine {

enum class LogLevel { Info,
                      Warning,
                      Error };

/// "info", "warning" or "error": the tag written in front of each line.
const char* LogLevelName(LogLevel level);

/// The process-wide platform log. Lines go to stderr as "[info] text", "[warning] text", "[error] text",
/// and to every live LogCapture. Safe to call from any thread (a mutex guards the sink). A line that
/// needs no escaping and fits 512 bytes formatted costs no heap allocation (rooms log in play).
class Log {
public:
    Log() = delete;

    /// Writes one line at the given level.
    static void Write(LogLevel level, std::string_view text);

    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }

    /// The text as one printable line: control characters (newlines, escape sequences) written as
    /// \n, \t, \u001b and invalid UTF-8 bytes as \xff. Every line is written this way.
    static std::string Escaped(std::string_view text);

    /// printf-style variants; the format is checked at compile time.
    static void Infof(const char* format, ...) JELLY_PRINTF_FORMAT(1, 2);
    static void Warningf(const char* format, ...) JELLY_PRINTF_FORMAT(1, 2);
    static void Errorf(const char* format, ...) JELLY_PRINTF_FORMAT(1, 2);
};

}  // namespace Engine
