#pragma once

#include <cstdint>
#include <functional>

namespace OrvekGames::Ads {

/// How an ad the game asked for ended.
enum class AdCompliteType { Success = 0,
                            Skipped = 1,
                            Error = 2 };

/// Told how the ad it asked for ended.
using AdCompliteHandler = std::function<void(AdCompliteType)>;
/// Told the banner height in screen pixels (0: no banner).
using BannerChangeHandler = std::function<void(int32_t)>;

}  // namespace OrvekGames::Ads
