#pragma once

// What each fuzz target does with one input. Shared by the libFuzzer programs and by the test that
// replays the inputs once found to break something (tests/fuzz-regressions), so a fixed fault stays
// fixed in every ordinary build.

#include <cstddef>
#include <cstdint>
#include <string>

namespace Fuzz {

/// The content folder templates may instance from.
void SetContentRoot(const std::string& root);

/// A template file: parsed, checked, refused or accepted, never a crash.
void Template(const uint8_t* data, size_t size);
/// A saved record: what reads back is written and read again to the very same text.
void Record(const uint8_t* data, size_t size);
/// A recorded input script: what reads back is written and read again to an equal script.
void InputScript(const uint8_t* data, size_t size);
/// A sound recipe: parsed or refused with a message.
void Recipe(const uint8_t* data, size_t size);

}  // namespace Fuzz
