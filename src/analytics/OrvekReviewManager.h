#pragma once

#include <functional>
#include <string>

#include "platform/scene/Component.h"

namespace OrvekGames::Review {

/// Answers store-review requests. No store review is bound, so every request succeeds at once.
class OrvekReviewManager : public Engine::Component {
public:
    /// Calls `complited` (when given) at once with "Success".
    void Review(const std::function<void(const std::string&)>& complited);
};

}  // namespace OrvekGames::Review
