#pragma once

#include <cstdint>
#include <string>

namespace OrvekGames::UI {

/// Number formatting for screens.
class ExtensionsUI {
public:
    ExtensionsUI() = delete;
    /// Up to 999 the plain number (negatives included); up to 999999 thousands with one decimal and "k"
    /// (999999 gives "1000.0k"); above that millions with one decimal and "m". Halves round away from zero.
    static std::string ToStringKM(int32_t value);
};

}  // namespace OrvekGames::UI
