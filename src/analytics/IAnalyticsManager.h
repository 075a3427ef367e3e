#pragma once

#include <string>
#include <vector>

#include "analytics/DefaultParams.h"
#include "analytics/EventsDictionary.h"
#include "analytics/IAnalyticsProvider.h"
#include "platform/object/Ref.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Component.h"

namespace OrvekGames::Analytics {

/// The event layer: builds named events and fans each one out to the providers, in array order.
/// The user's identity is read (and, the first time, made and stored) at Init.
class IAnalyticsManager : public Engine::Component {
public:
    static constexpr const char* kUserIdKey = "UserID";
    static constexpr const char* kUserCreatedKey = "UserCreated2";
    static constexpr int kUserIdDigits = 8;

    std::vector<Engine::Ref<IAnalyticsProvider>> providers;  // set in the editor; absent ones are skipped

    static void DescribeFields(Engine::TypeBuilder<IAnalyticsManager>& t) {
        t.Field("providers", &IAnalyticsManager::providers);
    }

    /// Logs "Init Analytics", initialises every provider in order, then reads the user's identity.
    virtual void Init();

    /// The user's identity as read at the last Init.
    const OrvekGames::Analytics::DefaultParams& DefaultParams() const { return defaultParams; }

    /// The stored user id; the first call on a store without one makes eight digits from 0 to 8,
    /// stores them and returns them. Later calls return the same text.
    std::string GetUserId();
    /// The stored first day of the user; the first call stores today's UTC date and returns it.
    Engine::UtcDateTime GetUserCreated();

protected:
    IAnalyticsManager() = default;

    /// Sends one event with the same name and map to every provider, in array order.
    void SendEvents(const std::string& eventName, const EventsDictionary& eventsDictionary);

private:
    Engine::UtcDateTime StoreUserCreatedToday();

    OrvekGames::Analytics::DefaultParams defaultParams;
};

}  // namespace OrvekGames::Analytics
