#pragma once

#include <cstdint>

#include "platform/reflect/Reflect.h"

namespace OrvekGames::Ads {

/// Tunables of the ads facade, authored in Configs/AdsConfig.
class AdsConfig {
public:
    int32_t adsShowLevelsCount = 3;  // counted rooms before interstitials may be shown at all

    int32_t GetAdsShowLevelsCount() const { return adsShowLevelsCount; }

    static void DescribeFields(Engine::TypeBuilder<AdsConfig>& t);
};

}  // namespace OrvekGames::Ads
