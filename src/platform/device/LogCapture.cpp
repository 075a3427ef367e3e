/*
 * A capture attaches itself to the log sink on construction and detaches on destruction, and the
 * readers take the sink's mutex because other threads may be logging meanwhile.
 */
#include "platform/device/LogCapture.h"

#include <mutex>

#include "platform/device/detail/LogSink.h"

namespace Engine {

LogCapture::LogCapture(bool silenceStderr) : silenceStderr(silenceStderr) {
    detail::AttachCapture(this);
}

LogCapture::~LogCapture() {
    // Detaching comes before the members are destroyed, so no writer meets a dead `lines`.
    detail::DetachCapture(this);
}

std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard<std::mutex> lock(detail::LogSinkMutex());
    return lines;
}

bool LogCapture::Contains(LogLevel level, const std::string& text) const {
    std::lock_guard<std::mutex> lock(detail::LogSinkMutex());
    for (const LogLine& line : lines) {
        if (line.level == level && line.text.find(text) != std::string::npos) return true;
    }
    return false;
}

void LogCapture::Clear() {
    std::lock_guard<std::mutex> lock(detail::LogSinkMutex());
    lines.clear();
}

// Takes no lock: WriteLine already holds the mutex.
void LogCapture::Record(LogLevel level, std::string_view text) {
    lines.push_back(LogLine{level, std::string(text)});
}

}  // namespace Engine
