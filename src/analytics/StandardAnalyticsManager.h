#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <type_traits>

#include "analytics/EventsDictionary.h"
#include "analytics/IAnalyticsManager.h"
#include "analytics/StandardParams.h"
#include "platform/core/Runtime.h"
#include "platform/device/Device.h"

namespace OrvekGames::Analytics {

/// The event layer with the game-state record `StndPrms` (StandardParams or a record derived from
/// it): the room and ad events, each carrying the default parameters after its own.
template <class StndPrms>
class StandardAnalyticsManager : public IAnalyticsManager {
    static_assert(std::is_base_of_v<StandardParams, StndPrms>, "the game-state record extends StandardParams");
    static_assert(std::is_default_constructible_v<StndPrms>, "the game-state record needs a plain construction");

public:
    /// The base Init, then a fresh game-state record.
    void Init() override {
        IAnalyticsManager::Init();
        params = StndPrms{};
    }

    /// The game-state record the owner keeps current (`coins`, `levelNumber`).
    StndPrms& GetParams() { return params; }
    const StndPrms& GetParams() const { return params; }

    /// Adds, in order: user_id, user_created (dd/MM/yyyy), user_coins, level_num, app_version.
    virtual void AddDefaultParams(EventsDictionary& prms) {
        const Engine::UtcDateTime& created = DefaultParams().userCreated;
        char date[32];
        std::snprintf(date, sizeof date, "%02d/%02d/%04d", created.day, created.month, created.year);
        prms.Add("user_id", DefaultParams().userId);
        prms.Add("user_created", std::string(date));
        prms.Add("user_coins", static_cast<int32_t>(params.coins));
        prms.Add("level_num", static_cast<int32_t>(params.levelNumber));
        prms.Add("app_version", GetRuntime().GetDevice().AppVersion());
    }
    /// A new map holding only the default parameters.
    virtual EventsDictionary GetDefaultParams() {
        EventsDictionary prms;
        AddDefaultParams(prms);
        return prms;
    }

    /// "level_start": notes the start time, then the start data and the defaults.
    void OnLevelStart() {
        startTime = SecondsSinceStart();
        EventsDictionary prms = GetLevelStartData();
        SendWithDefaults("level_start", prms);
    }
    /// "level_finish" with the room's time, the finish data, "result" and the defaults.
    void OnLevelFinish(const std::string& result) {
        params.levelTime = SecondsSinceStart() - startTime;
        EventsDictionary prms = GetLevelFinishData();
        prms.Add("result", result);
        SendWithDefaults("level_finish", prms);
    }
    /// "level_finish" without a result.
    void OnLevelFinish() {
        params.levelTime = SecondsSinceStart() - startTime;
        EventsDictionary prms = GetLevelFinishData();
        SendWithDefaults("level_finish", prms);
    }
    /// "level_fail" with the room's time, the fail data and the defaults.
    void OnLevelFail() {
        params.levelTime = SecondsSinceStart() - startTime;
        EventsDictionary prms = GetLevelFailData();
        SendWithDefaults("level_fail", prms);
    }
    void OnRevardedVideoButtonClicked(const std::string& clickedFor) {
        EventsDictionary prms;
        prms.Add("clicked_for", clickedFor);
        SendWithDefaults("video_button_cliked", prms);
    }
    void OnBannerCliked() { SendDefaultsOnly("banner_cliked"); }
    void OnInterstitalShown() { SendDefaultsOnly("interstital_showed"); }
    void OnInterstitalClicked() { SendDefaultsOnly("interstital_clicked"); }
    void OnInterstitalEnded() { SendDefaultsOnly("interstital_ended"); }
    void OnRewardedClicked() { SendDefaultsOnly("rewarded_clicked"); }
    void OnRewardedEnded() { SendDefaultsOnly("rewarded_ended"); }
    void OnRewardedVideoAvailabilityChangedEvent(bool available) {
        EventsDictionary prms;
        prms.Add("is_available", available);
        SendWithDefaults("video_ads_available", prms);
    }
    void OnShopButtonClick() { SendDefaultsOnly("shop_click"); }
    void OnGiftButtonClick() { SendDefaultsOnly("gift_click"); }

protected:
    /// Event-specific parameters; none may reuse a default name (nor "result" for the finish).
    virtual EventsDictionary GetLevelStartData() = 0;
    virtual EventsDictionary GetLevelFinishData() = 0;
    virtual EventsDictionary GetLevelFailData() = 0;

    int32_t startTime = 0;  // whole seconds since the application started, at the last room start

private:
    int32_t SecondsSinceStart() const { return static_cast<int32_t>(GetRuntime().Clock().RealTime()); }
    void SendWithDefaults(const std::string& eventName, EventsDictionary& prms) {
        AddDefaultParams(prms);
        SendEvents(eventName, prms);
    }
    void SendDefaultsOnly(const std::string& eventName) { SendEvents(eventName, GetDefaultParams()); }

    StndPrms params{};
};

}  // namespace OrvekGames::Analytics
