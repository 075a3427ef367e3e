#include "ui/ExtensionsUI.h"

#include <cmath>
#include <cstdio>

namespace OrvekGames::UI {

namespace {
// One decimal, halves away from zero, as the screens' number style wants (printf alone rounds ties to even).
std::string OneDecimal(float value) {
    const double rounded = std::round(static_cast<double>(value) * 10.0) / 10.0;
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", rounded);
    return text;
}
}  // namespace

std::string ExtensionsUI::ToStringKM(int32_t value) {
    if (value <= 999) return std::to_string(value);
    if (value <= 999999) return OneDecimal(static_cast<float>(value) / 1000.0f) + "k";
    return OneDecimal(static_cast<float>(value) / 1000000.0f) + "m";
}

}  // namespace OrvekGames::UI
