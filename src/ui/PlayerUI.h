#pragma once

#include <cstdint>
#include <string>

#include "platform/math/Vec2.h"
#include "platform/object/Ref.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace OrvekGames::Data {
class PlayerData;
}

namespace OrvekGames::UI {

/// The in-play HUD: a heart that empties with the health, counters for health, mines, the room's stars
/// and coins, and the infinity-hand hint shown when play starts.
class PlayerUI : public Engine::Component {
public:
    static constexpr float kCoinCountTime = 1.0f;  // a rise of the coins counts up, with the victory's tally

    Engine::Ref<Engine::Image> heart;  // filled by health / maximum
    Engine::Ref<Engine::Text> heartText;
    Engine::Ref<Engine::Text> mineText;
    Engine::Ref<Engine::Text> starText;
    Engine::Ref<Engine::Text> coinText;
    Engine::Ref<Engine::SceneNode> infinityHand;
    Engine::Ref<Engine::SceneNode> helthGroup;
    Engine::Ref<Engine::SceneNode> mineGroup;
    Engine::Ref<Engine::SceneNode> starGroup;
    Engine::Ref<Engine::SceneNode> coinsGroup;
    Engine::Ref<Engine::Text> hintText;  // optional: the hint's line

    /// Redraws every counter: the heart's fill, the health rounded half away from zero, mines, the
    /// room's `stars` and coins. A maximum of 0 or less shows an empty heart. Coins that rose since the
    /// last redraw count up to their new total over kCoinCountTime; the first redraw writes them.
    void SetData(const Data::PlayerData& playerData, int32_t stars, float maxHealt);
    /// Shows or hides the hint that play has started.
    void ShowInfinityHand(bool show);
    /// The hint's line and the drag its hand shows (zero: none); an empty line keeps the laid-out one.
    void SetHint(const std::string& line, Engine::Vec2 screenDrag);
    /// With `show`, hides the health and mine groups (the store is open); the star and coin groups stay.
    void ShowOnlyCoins(bool show);

    static void DescribeFields(Engine::TypeBuilder<PlayerUI>& t);

private:
    void ShowCoins(int32_t coins);

    bool coinsShown = false;
    int32_t shownCoins = 0;
};

}  // namespace OrvekGames::UI
