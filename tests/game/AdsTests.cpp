// The ads facade: interstitial pacing by time and counted rooms, banner heights and how ads end.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/IAdsManager.h"
#include "ads/MediationAdsManager.h"
#include "ads/TestAdsManager.h"
#include "config/AdsConfig.h"
#include "platform/core/Runtime.h"
#include "platform/device/Device.h"
#include "platform/device/LogCapture.h"
#include "platform/scene/Scene.h"
#include "platform/storage/PrefStore.h"

using namespace OrvekGames::Ads;

namespace {

// Steps a headless runtime through time, plants the stored room count and calls the manager's
// Handle callbacks by hand, so each ad decision can be checked without an SDK answering. Init
// restarts the spacing clock, Advance moves it, and ShowVideoAds returns the decision and, when
// asked, adds a room to "SpinCount". Banner callbacks publish their height through IAdsManager,
// which is shared by the whole process and therefore reset after each test. Rewarded callbacks
// reach both the handler given to ShowRevardedVideo and the signals, and several tests pin the
// order of the two.
Engine::Asset<AdsConfig> ConfigWithCount(int count) {
    auto config = std::make_shared<AdsConfig>();
    config->adsShowLevelsCount = count;
    return Engine::Asset<AdsConfig>(config, "Configs/AdsConfig");
}

class MediationAdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ads = &runtime.GetScene().CreateNode("Ads").AddComponent<MediationAdsManager>();
        ads->adsConfig = ConfigWithCount(3);
        // The ids must stay well formed here: MalformedAdUnitIdsAreReportedAtInit spoils only
        // rewardedId and expects no warning that names bannerId.
        ads->bannerId = "0123456789abcdef";
        ads->interstitialId = "0123456789ABCDEF";
        ads->rewardedId = "fedcba9876543210";
    }
    // The banner height is process-wide: leave it as a fresh process has it.
    void TearDown() override {
        // A new manager sends the hidden callback, which publishes height 0. `ads` cannot be used
        // for this, because TheBannerHeightOutlivesTheScene clears the scene and destroys it.
        runtime.GetScene().CreateNode("Reset").AddComponent<MediationAdsManager>().HandleBannerHidden();
    }

    // Frames of at most a quarter second, so the frame cap never eats time.
    void Advance(double seconds) {
        // Quarter seconds are exact in binary, so Advance(31.5) is 126 equal frames and the clock
        // can be compared with exact text. The small tolerance keeps a rounding remainder from
        // adding one more tiny frame.
        while (seconds > 1e-9) {
            const double step = seconds < 0.25 ? seconds : 0.25;
            runtime.Frame(step);
            seconds -= step;
        }
    }
    // -1 stands for a key that was never written, which keeps it apart from a stored count of 0.
    int SpinCount() { return runtime.Prefs().GetInt("SpinCount", -1); }

    // Declared before the runtime, so it is listening while the runtime is built and still there
    // while it is torn down.
    Engine::LogCapture log;
    Engine::Runtime runtime;
    // Owned by the scene, so the pointer dangles once a test clears the scene.
    MediationAdsManager* ads = nullptr;
};

TEST_F(MediationAdsTest, InterstitialsWaitForTheCountThenForThirtySecondsBetweenShowings) {
    ads->Init(false, nullptr);
    // 31 s is past the spacing, so only the count can refuse: the three calls raise it to 1, 2 and
    // 3, and the third one meets the limit of 3.
    Advance(31);
    EXPECT_FALSE(ads->ShowVideoAds(true, false));
    EXPECT_FALSE(ads->ShowVideoAds(true, false));
    EXPECT_TRUE(ads->ShowVideoAds(true, false));
    EXPECT_EQ(SpinCount(), 3);

    Advance(10);
    EXPECT_FALSE(ads->ShowVideoAds(true, false)) << "too soon after the last one";
    EXPECT_EQ(SpinCount(), 3) << "a call refused for spacing counts nothing";

    // 10 s and 20 s make exactly 30 s since the last showing, which is enough. It also proves that
    // the refused call at 10 s did not restart the clock.
    Advance(20);
    EXPECT_TRUE(ads->ShowVideoAds(true, false));
    EXPECT_EQ(SpinCount(), 4);
}

TEST_F(MediationAdsTest, ForceShowSkipsTheSpacingButNeverTheCount) {
    struct Case {
        int storedSpins;
        bool expected;
    };
    // The call counts its room first and then compares: stored 1 becomes 2 and is refused, stored
    // 2 becomes 3 and is allowed.
    for (const Case c : {Case{0, false}, Case{1, false}, Case{2, true}, Case{7, true}}) {
        runtime.Prefs().SetInt("SpinCount", c.storedSpins);
        // Init restarts the clock for each case, so the 5 s that follow are always too short for
        // the normal spacing and only forceShow can let the call through.
        ads->Init(false, nullptr);
        Advance(5);
        EXPECT_EQ(ads->ShowVideoAds(true, true), c.expected) << "stored " << c.storedSpins;
        EXPECT_EQ(SpinCount(), c.storedSpins + 1) << "the room is counted";
    }
}

TEST_F(MediationAdsTest, ACallThatDoesNotAddOnlyReadsTheCount) {
    runtime.Prefs().SetInt("SpinCount", 3);
    ads->Init(false, nullptr);
    Advance(31);
    // With add off the stored 3 is compared as it stands. It meets the limit of 3 and is not
    // written back as 4.
    EXPECT_TRUE(ads->ShowVideoAds(false, false));
    EXPECT_EQ(SpinCount(), 3);
    EXPECT_EQ(ads->VideoDateTime(), 0.0f) << "an allowed interstitial restarts the spacing";
}

TEST_F(MediationAdsTest, InitRestartsTheSpacingClock) {
    // 10 is well over the limit, so a refusal can come only from the clock. Without the second
    // Init, the 40 s would have allowed the interstitial.
    runtime.Prefs().SetInt("SpinCount", 10);
    ads->Init(false, nullptr);
    Advance(40);
    ads->Init(false, nullptr);
    EXPECT_FALSE(ads->ShowVideoAds(true, false));
}

TEST_F(MediationAdsTest, EachDecisionIsLoggedWithTheClockAndBothSwitches) {
    ads->Init(false, nullptr);
    ads->ShowVideoAds(true, false);
    Advance(31.5);
    ads->ShowVideoAds(false, true);
    // The clock is written without trailing zeros and the switches with a capital letter. The
    // first call is refused at count 1.
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "ShowVideoAds videoDateTime 0 add True forceShow False"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "ShowVideoAds videoDateTime 31.5 add False forceShow True"));
}

TEST_F(MediationAdsTest, MissingConfigAllowsNoInterstitial) {
    ads->adsConfig = {};
    // 50 rooms and 31 s would satisfy both conditions under the usual config, which leaves the
    // empty config as the only reason to refuse.
    runtime.Prefs().SetInt("SpinCount", 50);
    ads->Init(false, nullptr);
    Advance(31);
    EXPECT_FALSE(ads->ShowVideoAds(true, false));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "adsConfig"));
}

TEST_F(MediationAdsTest, BannerHeightFollowsTheScreenWidth) {
    struct Case {
        int width;
        int height;
    };
    std::vector<int> announced;
    // The signal is static and outlives the test, while the lambda refers to a local vector. The
    // scoped connection is declared after the vector, so it is dropped before the vector is
    // destroyed.
    Engine::ScopedConnection listening =
        IAdsManager::OnBannerChanged.SubscribeScoped([&](int32_t height) { announced.push_back(height); });
    // 720 is the last width with a height of 100 and 721 the first with 150, so the limit itself
    // belongs to the smaller banner.
    for (const Case c : {Case{480, 100}, Case{720, 100}, Case{721, 150}, Case{1080, 150}}) {
        runtime.GetDevice().SetScreenSize(c.width, c.width * 2);
        ads->HandleBannerShown();
        EXPECT_EQ(IAdsManager::BannerHeight(), c.height) << "width " << c.width;
        EXPECT_EQ(ads->LastBannerHeight(), c.height);
        ASSERT_FALSE(announced.empty());
        EXPECT_EQ(announced.back(), c.height);
    }
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "OnBannerShown"));
}

TEST_F(MediationAdsTest, EveryBannerCallbackThatComputesAHeightPublishesIt) {
    // The expected heights run 100, 0, 150, 0. Each one differs from the one before, so a callback
    // that failed to publish would leave the old value and be caught.
    runtime.GetDevice().SetScreenSize(720, 1280);
    ads->HandleBannerAdLoadedEvent();
    EXPECT_EQ(IAdsManager::BannerHeight(), 100);
    ads->HandleBannerHidden();
    EXPECT_EQ(IAdsManager::BannerHeight(), 0);
    runtime.GetDevice().SetScreenSize(1080, 1920);
    ads->HandleBannerRectChanged();
    EXPECT_EQ(IAdsManager::BannerHeight(), 150);
    ads->HandleBannerFailed();
    EXPECT_EQ(IAdsManager::BannerHeight(), 0);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "OnBannerFailure"));
}

TEST_F(MediationAdsTest, TheBannerHeightOutlivesTheScene) {
    runtime.GetDevice().SetScreenSize(1080, 1920);
    ads->HandleBannerShown();
    // This destroys the manager, so from here on only the static height may be read.
    runtime.GetScene().Clear();
    EXPECT_EQ(IAdsManager::BannerHeight(), 150);
}

TEST_F(MediationAdsTest, ACancelledRewardedVideoIsSkippedAndDoesNotEnd) {
    std::vector<AdCompliteType> outcomes;
    int ended = 0;
    ads->OnRewardedEnded.Subscribe([&] { ++ended; });
    ads->ShowRevardedVideo([&](AdCompliteType type) { outcomes.push_back(type); });
    ads->HandleRewardedCancelled();
    EXPECT_EQ(outcomes, std::vector<AdCompliteType>{AdCompliteType::Skipped});
    EXPECT_EQ(ended, 0);
}

TEST_F(MediationAdsTest, ACompletedRewardedVideoSucceedsBeforeItsEndIsAnnounced) {
    std::vector<std::string> order;
    ads->OnRewardedEnded.Subscribe([&] { order.push_back("ended"); });
    // The handler and the signal write into one vector, so its contents show which of them ran
    // first.
    ads->ShowRevardedVideo([&](AdCompliteType type) {
        order.push_back(type == AdCompliteType::Success ? "success" : "other");
    });
    ads->HandleRewardedCompleted();
    EXPECT_EQ(order, (std::vector<std::string>{"success", "ended"}));
}

TEST_F(MediationAdsTest, AFailedRewardedVideoReportsAnErrorThenNoVideoAvailable) {
    std::vector<std::string> order;
    ads->OnRewardedVideoAvailabilityChangedEvent.Subscribe(
        [&](bool available) { order.push_back(available ? "available" : "unavailable"); });
    ads->ShowRevardedVideo([&](AdCompliteType type) {
        order.push_back(type == AdCompliteType::Error ? "error" : "other");
    });
    // Loading announces that a video is available. The failure then tells the handler first and
    // withdraws the availability afterwards.
    ads->HandleRewardedLoaded();
    ads->HandleRewardedFailed();
    EXPECT_EQ(order, (std::vector<std::string>{"available", "error", "unavailable"}));
}

TEST_F(MediationAdsTest, TheRewardedHandlerIsKeptForLaterOutcomes) {
    int calls = 0;
    ads->ShowRevardedVideo([&](AdCompliteType) { ++calls; });
    // No second request is made between the two outcomes, so two calls prove that the first
    // outcome does not clear the handler.
    ads->HandleRewardedCancelled();
    ads->HandleRewardedCompleted();
    EXPECT_EQ(calls, 2);
}

TEST_F(MediationAdsTest, SdkCallbacksRaiseTheirSignals) {
    std::vector<std::string> raised;
    ads->OnBunnerClicked.Subscribe([&] { raised.push_back("banner clicked"); });
    ads->OnInterstitalShown.Subscribe([&] { raised.push_back("interstitial shown"); });
    ads->OnInterstitalEnded.Subscribe([&] { raised.push_back("interstitial ended"); });
    ads->OnRewardedClicked.Subscribe([&] { raised.push_back("rewarded clicked"); });
    ads->HandleBannerClicked();
    // Of the calls from here on, the loaded and failed ones add nothing to the list. Started
    // raises the shown signal, completed raises the ended one, and a started rewarded video raises
    // OnRewardedClicked.
    ads->HandleInterstitialLoaded();
    ads->HandleInterstitialStarted();
    ads->HandleInterstitialCompleted();
    ads->HandleInterstitialFailed();
    ads->HandleRewardedStarted();
    EXPECT_EQ(raised, (std::vector<std::string>{"banner clicked", "interstitial shown", "interstitial ended",
                                                "rewarded clicked"}));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "OnInterstitialLoaded"));
}

TEST_F(MediationAdsTest, InitCompletesWhenTheSdkSaysItIsReady) {
    int ready = 0;
    // The callback is held by the manager and runs only from HandleSdkInitialized, not from Init
    // itself.
    ads->Init(true, [&] { ++ready; });
    EXPECT_EQ(ready, 0) << "no SDK answered yet";
    ads->HandleSdkInitialized();
    EXPECT_EQ(ready, 1);
}

TEST_F(MediationAdsTest, MalformedAdUnitIdsAreReportedAtInit) {
    ads->rewardedId = "12345";
    ads->Init(false, nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "rewardedId"));
    EXPECT_FALSE(log.Contains(Engine::LogLevel::Warning, "bannerId"));
    EXPECT_TRUE(MediationAdsManager::IsAdUnitId("00ff00ff00ff00ff"));
    // An id needs exactly sixteen hex digits: the first of these two ends in a letter outside a to
    // f, the second has seventeen characters.
    EXPECT_FALSE(MediationAdsManager::IsAdUnitId("00ff00ff00ff00fg"));
    EXPECT_FALSE(MediationAdsManager::IsAdUnitId("00ff00ff00ff00ff0"));
}

TEST(TestAdsManager, EveryRequestSucceedsAtOnce) {
    Engine::Runtime runtime;
    TestAdsManager& ads = runtime.GetScene().CreateNode("Ads").AddComponent<TestAdsManager>();
    std::vector<AdCompliteType> outcomes;
    const AdCompliteHandler record = [&](AdCompliteType type) { outcomes.push_back(type); };
    ads.ShowBanner(record);
    ads.ShowVideo(record);
    ads.ShowRevardedVideo(record);
    // A null handler is accepted and adds no outcome, so four requests leave three entries.
    ads.ShowRevardedVideo(nullptr);
    EXPECT_EQ(outcomes, std::vector<AdCompliteType>(3, AdCompliteType::Success));
    EXPECT_TRUE(ads.ShowVideoAds(false, false));
    EXPECT_TRUE(ads.ShowVideoAds(true, false));
    // This manager allows interstitials without keeping a count, even when it is asked to add a
    // room.
    EXPECT_FALSE(runtime.Prefs().HasKey("SpinCount"));
}

}  // namespace
