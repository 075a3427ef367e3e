#pragma once

#include <string>
#include <vector>

#include "platform/device/Log.h"

namespace Engine {

struct LogLine {
    LogLevel level = LogLevel::Info;
    std::string text;
};

/// Records every log line written while it lives (for tests and tools). Captures may nest; each live
/// capture sees every line. While any live capture is silent, nothing reaches stderr.
class LogCapture {
public:
    explicit LogCapture(bool silenceStderr = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// A copy of the lines recorded so far, oldest first.
    std::vector<LogLine> Lines() const;

    /// True when some recorded line has this level and contains `text` as a substring.
    bool Contains(LogLevel level, const std::string& text) const;

    /// Forgets the lines recorded so far.
    void Clear();

    bool SilencesStderr() const { return silenceStderr; }

    /// Called by the log sink (under its lock).
    void Record(LogLevel level, std::string_view text);

private:
    bool silenceStderr;
    std::vector<LogLine> lines;
};

}  // namespace Engine
