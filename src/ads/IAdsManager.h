#pragma once

#include <cstdint>
#include <functional>

#include "ads/AdCompliteType.h"
#include "config/AdsConfig.h"
#include "platform/reflect/Asset.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Component.h"
#include "platform/tasks/Signal.h"

namespace OrvekGames::Ads {

/// The game's single entry to advertising: banners, interstitials between rooms and rewarded videos,
/// each reported back through a completion handler, and the pacing rule for interstitials. The
/// banner height is published process-wide so that the screen layout can make room for it.
class IAdsManager : public Engine::Component {
public:
    static constexpr int32_t kNarrowScreenWidth = 720;
    static constexpr int32_t kNarrowBannerHeight = 100;
    static constexpr int32_t kWideBannerHeight = 150;

    Engine::Asset<AdsConfig> adsConfig;  // set in the editor

    Engine::Signal<> OnBunnerClicked;
    Engine::Signal<> OnInterstitalShown;
    Engine::Signal<> OnInterstitalClicked;
    Engine::Signal<> OnInterstitalEnded;
    Engine::Signal<> OnRewardedClicked;
    Engine::Signal<> OnRewardedEnded;
    Engine::Signal<bool> OnRewardedVideoAvailabilityChangedEvent;  // a rewarded video is available

    /// Raised with the new height whenever the banner height changes hands. Process-wide:
    /// subscribers must unsubscribe when they go away.
    static inline Engine::Signal<int32_t> OnBannerChanged;

    /// Height in screen pixels of the banner now on screen; 0 when none. Survives scene reloads.
    static int32_t BannerHeight() { return bannerHeightNow; }

    /// The banner height for a screen: 100 up to 720 pixels wide, 150 above.
    static int32_t BannerHeightForScreen(int32_t screenWidth) {
        return screenWidth <= kNarrowScreenWidth ? kNarrowBannerHeight : kWideBannerHeight;
    }

    static void DescribeFields(Engine::TypeBuilder<IAdsManager>& t) { t.Field("adsConfig", &IAdsManager::adsConfig); }

    /// Prepares the ads; `complided` (when given) is called once they are ready.
    virtual void Init(bool loadInterstitial, std::function<void()> complided) = 0;
    /// Loads an interstitial for a later showing.
    virtual void IntVideo() = 0;
    /// The pacing decision: true when the caller may show an interstitial now (`add` counts a room,
    /// `forceShow` skips the spacing but never the count). Shows nothing itself.
    virtual bool ShowVideoAds(bool add, bool forceShow) = 0;
    /// Shows a rewarded video; `handler` learns how it ended.
    virtual void ShowRevardedVideo(AdCompliteHandler handler) = 0;
    /// Shows an interstitial; `handler` learns how it ended.
    virtual void ShowVideo(AdCompliteHandler handler) = 0;
    /// Shows the banner at the bottom of the screen.
    virtual void ShowBanner(AdCompliteHandler handler) = 0;
    virtual void HideBanner() = 0;

protected:
    IAdsManager() = default;

    /// Publishes a new banner height: stores it, then raises OnBannerChanged with it.
    static void BannerChanged(int32_t height) {
        bannerHeightNow = height;
        OnBannerChanged.Raise(height);
    }

private:
    static inline int32_t bannerHeightNow = 0;
};

}  // namespace OrvekGames::Ads
