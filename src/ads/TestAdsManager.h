#pragma once

#include <functional>

#include "ads/IAdsManager.h"

namespace OrvekGames::Ads {

/// An ads facade that answers every request with success at once, for playing without ads.
/// Its signals are never raised.
class TestAdsManager : public IAdsManager {
public:
    static void DescribeFields(Engine::TypeBuilder<TestAdsManager>& t) { t.Inherit<IAdsManager>(); }

    void Init(bool /*loadInterstitial*/, std::function<void()> /*complided*/) override {}
    void IntVideo() override {}
    /// Always true: every moment may show an interstitial.
    bool ShowVideoAds(bool /*add*/, bool /*forceShow*/) override { return true; }
    void ShowRevardedVideo(AdCompliteHandler handler) override { Succeed(handler); }
    void ShowVideo(AdCompliteHandler handler) override { Succeed(handler); }
    void ShowBanner(AdCompliteHandler handler) override { Succeed(handler); }
    void HideBanner() override {}

private:
    static void Succeed(const AdCompliteHandler& handler) {
        if (handler) handler(AdCompliteType::Success);
    }
};

}  // namespace OrvekGames::Ads
