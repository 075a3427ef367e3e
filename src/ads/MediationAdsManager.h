#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "ads/IAdsManager.h"

namespace OrvekGames::Ads {

/// The ads facade over an advertising mediation SDK. No SDK is bound in this game: the SDK requests
/// are empty, so nothing is loaded or shown, while the pacing rule and the reactions to the SDK's
/// callbacks (the Handle... operations, which a binding would call) are complete.
class MediationAdsManager : public IAdsManager {
public:
    static constexpr float kInterstitialSpacingSeconds = 30.0f;
    static constexpr const char* kSpinCountKey = "SpinCount";

    std::string bannerId;  // ad-unit identifiers: 16 hexadecimal digits each, set in the editor
    std::string interstitialId;
    std::string rewardedId;

    static void DescribeFields(Engine::TypeBuilder<MediationAdsManager>& t) {
        t.Inherit<IAdsManager>()
            .Field("bannerId", &MediationAdsManager::bannerId)
            .Field("interstitialId", &MediationAdsManager::interstitialId)
            .Field("rewardedId", &MediationAdsManager::rewardedId);
    }

    /// Restarts the spacing clock; `complided` is called when the SDK reports it is ready.
    void Init(bool loadInterstitial, std::function<void()> complided) override;
    void IntVideo() override;
    bool ShowVideoAds(bool add, bool forceShow) override;
    /// Keeps `handler` for the video's outcome, then asks the SDK to show it.
    void ShowRevardedVideo(AdCompliteHandler handler) override;
    void ShowVideo(AdCompliteHandler handler) override;
    void ShowBanner(AdCompliteHandler handler) override;
    void HideBanner() override;

    /// Seconds since the last interstitial was allowed, or since Init.
    float VideoDateTime() const { return videoDateTime; }
    /// The last banner height computed.
    int32_t LastBannerHeight() const { return bannerHeight; }

    /// True for 16 hexadecimal digits, the SDK's form of an ad-unit identifier.
    static bool IsAdUnitId(const std::string& id);

    // --- reactions to the SDK's callbacks
    void HandleSdkInitialized();
    void HandleBannerLoaded();
    void HandleBannerAdLoadedEvent();
    void HandleBannerShown();
    void HandleBannerRectChanged();
    void HandleBannerClicked();
    void HandleBannerHidden();
    void HandleBannerFailed();
    void HandleInterstitialLoaded();
    void HandleInterstitialStarted();
    void HandleInterstitialCompleted();
    void HandleInterstitialFailed();
    void HandleRewardedLoaded();
    void HandleRewardedStarted();
    void HandleRewardedCompleted();
    void HandleRewardedCancelled();
    void HandleRewardedFailed();

protected:
    void OnUpdate() override;

private:
    int32_t ComputeBannerHeight() const;
    void CheckAdUnitIds() const;

    int32_t bannerHeight = 0;
    float videoDateTime = 0.0f;
    AdCompliteHandler revardedVideoHandler;
    AdCompliteHandler videoHandler;
    std::function<void()> initComplided;
};

}  // namespace OrvekGames::Ads
