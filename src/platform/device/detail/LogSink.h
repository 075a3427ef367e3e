#pragma once

#include <mutex>

namespace Engine {
class LogCapture;
}

namespace Engine::detail {

/// The lock that guards stderr writes and the list of live captures; LogCapture takes it to read its lines.
std::mutex& LogSinkMutex();

void AttachCapture(LogCapture* capture);
void DetachCapture(LogCapture* capture);

}  // namespace Engine::detail
