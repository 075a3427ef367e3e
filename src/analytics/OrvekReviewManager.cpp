/*
 * Answers a review request by running the caller's callback before Review returns, and registers
 * the component by name.
 */
#include "analytics/OrvekReviewManager.h"

#include "platform/reflect/TypeRegistry.h"

namespace OrvekGames::Review {

void OrvekReviewManager::Review(const std::function<void(const std::string&)>& complited) {
    // Calling an empty std::function would throw, so a request without a callback ends here
    // quietly.
    if (complited) complited("Success");
}

}  // namespace OrvekGames::Review

JELLY_COMPONENT(OrvekGames::Review::OrvekReviewManager, "OrvekReviewManager");
