/*
 * Decides when an interstitial may be shown, and turns SDK callbacks into signals, handler calls
 * and published banner heights. ShowVideoAds weighs the seconds gathered by OnUpdate against the
 * spacing, and a room count kept in the preference store against the configured threshold. Init
 * and ShowRevardedVideo only store their callbacks; HandleSdkInitialized and the rewarded outcomes
 * call them later, so the storing must come first for anyone to be told.
 */
#include "ads/MediationAdsManager.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "platform/core/Runtime.h"
#include "platform/device/Device.h"
#include "platform/device/Log.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/storage/PrefStore.h"

namespace OrvekGames::Ads {

namespace {

// The shortest decimal text that reads back to the same float ("31.5", "0", "30.0166683").
std::string FloatText(float value) {
    char text[32];
    // Tries one more digit until the text reads back equal. For 31.5, one digit gives 30 and two
    // give 32, so three are used. Nine digits are enough for every finite float, which bounds the
    // loop.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) break;
    }
    return text;
}

const char* BoolText(bool value) { return value ? "True" : "False"; }

}  // namespace

bool MediationAdsManager::IsAdUnitId(const std::string& id) {
    if (id.size() != 16) return false;
    for (char c : id) {
        // The cast matters: isxdigit is undefined for a negative char, which a non-ASCII byte can
        // be.
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

void MediationAdsManager::Init(bool /*loadInterstitial*/, std::function<void()> complided) {
    videoDateTime = 0.0f;
    initComplided = std::move(complided);
    // A malformed id is only logged, and Init goes on.
    CheckAdUnitIds();
    // A bound SDK is initialised here with the three ad units, and loads an interstitial when asked.
}

void MediationAdsManager::CheckAdUnitIds() const {
    const std::pair<const char*, const std::string*> ids[] = {
        {"bannerId", &bannerId}, {"interstitialId", &interstitialId}, {"rewardedId", &rewardedId}};
    for (const auto& [name, id] : ids) {
        if (!IsAdUnitId(*id)) {
            Engine::Log::Warning(std::string("MediationAdsManager ") + name + " is not 16 hexadecimal digits: \"" +
                                 *id + "\"");
        }
    }
}

void MediationAdsManager::IntVideo() {
    // A bound SDK loads an interstitial here.
}

bool MediationAdsManager::ShowVideoAds(bool add, bool forceShow) {
    Engine::Log::Info("ShowVideoAds videoDateTime " + FloatText(videoDateTime) + " add " + BoolText(add) +
                      " forceShow " + BoolText(forceShow));
    // Returns before the count is touched, so a room finished too early is not counted even with
    // `add` set. At 12 seconds without forceShow the stored count stays as it was; at exactly 30
    // seconds the call goes on.
    if (videoDateTime < kInterstitialSpacingSeconds && !forceShow) return false;

    Engine::PrefStore& prefs = GetRuntime().Prefs();
    int spinCount = prefs.GetInt(kSpinCountKey, 0);
    if (add) {
        ++spinCount;
        prefs.SetInt(kSpinCountKey, spinCount);
    }
    // Checked after the count is stored, so rooms still add up while the config is absent.
    if (!adsConfig) {
        Engine::Log::Error("MediationAdsManager has no adsConfig: no interstitial is allowed");
        return false;
    }
    // With a threshold of 3 and a stored count of 2, a call with `add` makes 3 and passes, while
    // one without it stays at 2 and is refused. The count is not reset here, so once it reaches
    // the threshold the spacing decides alone.
    if (spinCount < adsConfig->GetAdsShowLevelsCount()) return false;
    // The clock restarts on permission, not when an ad appears. A refused call leaves it running.
    videoDateTime = 0.0f;
    return true;
}

void MediationAdsManager::ShowRevardedVideo(AdCompliteHandler handler) {
    // Replaces the handler of an earlier request, which then hears nothing more. It is not cleared
    // after an outcome.
    revardedVideoHandler = std::move(handler);
    // A bound SDK shows the rewarded video here.
}

void MediationAdsManager::ShowVideo(AdCompliteHandler /*handler*/) {
    // A bound SDK shows the interstitial here. Unlike the rewarded video, the handler is not kept:
    // the interstitial's end is told through OnInterstitalEnded.
}

void MediationAdsManager::ShowBanner(AdCompliteHandler /*handler*/) {
    // A bound SDK shows the banner here.
}

void MediationAdsManager::HideBanner() {
    // A bound SDK hides the banner here.
}

void MediationAdsManager::OnUpdate() { videoDateTime += GetRuntime().Clock().DeltaTime(); }

int32_t MediationAdsManager::ComputeBannerHeight() const {
    return BannerHeightForScreen(GetRuntime().GetDevice().ScreenWidth());
}

void MediationAdsManager::HandleSdkInitialized() {
    // An empty std::function throws when called, so a caller that gave no callback must be
    // skipped.
    if (initComplided) initComplided();
}

void MediationAdsManager::HandleBannerLoaded() { ShowBanner(nullptr); }

void MediationAdsManager::HandleBannerAdLoadedEvent() {
    bannerHeight = ComputeBannerHeight();
    BannerChanged(bannerHeight);
}

void MediationAdsManager::HandleBannerShown() {
    Engine::Log::Info("OnBannerShown");
    bannerHeight = ComputeBannerHeight();
    BannerChanged(bannerHeight);
}

void MediationAdsManager::HandleBannerRectChanged() {
    bannerHeight = ComputeBannerHeight();
    BannerChanged(bannerHeight);
}

void MediationAdsManager::HandleBannerClicked() { OnBunnerClicked.Raise(); }

// Only the published height drops to 0; bannerHeight keeps the last computed value, so
// LastBannerHeight may still say 150 with no banner shown.
void MediationAdsManager::HandleBannerHidden() { BannerChanged(0); }

void MediationAdsManager::HandleBannerFailed() {
    Engine::Log::Info("OnBannerFailure");
    BannerChanged(0);
}

void MediationAdsManager::HandleInterstitialLoaded() { Engine::Log::Info("OnInterstitialLoaded"); }

void MediationAdsManager::HandleInterstitialStarted() { OnInterstitalShown.Raise(); }

void MediationAdsManager::HandleInterstitialCompleted() {
    OnInterstitalEnded.Raise();
    if (videoHandler) videoHandler(AdCompliteType::Success);
}

void MediationAdsManager::HandleInterstitialFailed() {
    if (videoHandler) videoHandler(AdCompliteType::Error);
}

void MediationAdsManager::HandleRewardedLoaded() { OnRewardedVideoAvailabilityChangedEvent.Raise(true); }

void MediationAdsManager::HandleRewardedStarted() { OnRewardedClicked.Raise(); }

void MediationAdsManager::HandleRewardedCompleted() {
    // The handler runs before the signal, so listeners of OnRewardedEnded see whatever the handler
    // changed. Cancelled and failed videos do not raise that signal.
    if (revardedVideoHandler) revardedVideoHandler(AdCompliteType::Success);
    OnRewardedEnded.Raise();
}

void MediationAdsManager::HandleRewardedCancelled() {
    if (revardedVideoHandler) revardedVideoHandler(AdCompliteType::Skipped);
}

void MediationAdsManager::HandleRewardedFailed() {
    if (revardedVideoHandler) revardedVideoHandler(AdCompliteType::Error);
    OnRewardedVideoAvailabilityChangedEvent.Raise(false);
}

}  // namespace OrvekGames::Ads

JELLY_COMPONENT(OrvekGames::Ads::MediationAdsManager, "MediationAdsManager");
