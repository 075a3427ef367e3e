/*
 * Starts the analytics providers, establishes who the user is and passes events on to the
 * providers. The id and first day live in the preference store, so they are made once and read
 * back on later runs. Init must run before DefaultParams is used, since it fills the copy held in
 * memory; sending an event does not attach that copy.
 */
#include "analytics/IAnalyticsManager.h"

#include "analytics/TimeSpanData.h"
#include "platform/core/Runtime.h"
#include "platform/device/Device.h"
#include "platform/device/Log.h"
#include "platform/device/Random.h"
#include "platform/storage/PrefStore.h"
#include "platform/storage/RecordJson.h"

namespace OrvekGames::Analytics {

void IAnalyticsManager::Init() {
    Engine::Log::Info("Init Analytics");
    for (const auto& provider : providers) {
        if (provider) provider->Init();
    }
    defaultParams = {GetUserId(), GetUserCreated()};
}

std::string IAnalyticsManager::GetUserId() {
    Engine::PrefStore& prefs = GetRuntime().Prefs();
    if (prefs.HasKey(kUserIdKey)) return prefs.GetString(kUserIdKey);
    // Nine values per digit: the id never holds a 9.
    std::string userId;
    Engine::Random& random = GetRuntime().GetRandom();
    // Each digit is appended as text, so leading zeros stay: 0, 4, 8 begins the id "048".
    for (int i = 0; i < kUserIdDigits; ++i) userId += static_cast<char>('0' + random.Range(0, 9));
    prefs.SetString(kUserIdKey, userId);
    return userId;
}

Engine::UtcDateTime IAnalyticsManager::GetUserCreated() {
    Engine::PrefStore& prefs = GetRuntime().Prefs();
    if (!prefs.HasKey(kUserCreatedKey)) return StoreUserCreatedToday();
    TimeSpanData saved;
    std::string error;
    if (!Engine::RecordJson::Read(prefs.GetString(kUserCreatedKey), saved, &error)) {
        // A damaged date must not stop the events: the user counts as created today.
        Engine::Log::Warning(std::string("Saved record ") + kUserCreatedKey + " is damaged (" + error +
                             "); using today");
        return StoreUserCreatedToday();
    }
    // Only the date is copied, so the time of day keeps its default.
    Engine::UtcDateTime created;
    created.year = saved.year;
    created.month = saved.month;
    created.day = saved.day;
    return created;
}

// Overwrites any stored date, so a damaged record is replaced and the next read succeeds. The
// result is built from the date alone, to match what a later read returns.
Engine::UtcDateTime IAnalyticsManager::StoreUserCreatedToday() {
    const Engine::UtcDateTime now = GetRuntime().GetDevice().UtcNow();
    const TimeSpanData today{now.year, now.month, now.day};
    GetRuntime().Prefs().SetString(kUserCreatedKey, Engine::RecordJson::Write(today));
    Engine::UtcDateTime created;
    created.year = now.year;
    created.month = now.month;
    created.day = now.day;
    return created;
}

void IAnalyticsManager::SendEvents(const std::string& eventName, const EventsDictionary& eventsDictionary) {
    for (const auto& provider : providers) {
        // Providers share one map by const reference, so no copy is made for each.
        if (provider) provider->SendEvents(eventName, eventsDictionary);
    }
}

}  // namespace OrvekGames::Analytics
