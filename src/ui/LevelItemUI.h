#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/math/Rgba.h"
#include "platform/object/Ref.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/StarsData.h"

namespace OrvekGames::UI {

/// One room of the level-select panel: its number, its star slots with the stars earned there, and a
/// lock over rooms the player has not reached yet (pressing a locked room does nothing).
class LevelItemUI : public Engine::Component {
public:
    static constexpr const char* kLevelPrefix = "LVL. ";
    static constexpr float kFillTime = 1.0f;

    Engine::Ref<Engine::Text> levelText;
    Engine::Ref<Engine::Button> button;
    Engine::Ref<Engine::Image> blocked;          // the lock picture, below the label
    Engine::Ref<Engine::Image> background;       // optional: tinted with currentColor for the current room
    Engine::Ref<Engine::SceneNode> currentMark;  // optional: shown on the current room
    Engine::Rgba currentColor = Engine::Rgba::White();
    std::vector<StarsData> starsDatas;

    /// Shows room `level` with `maxStars` slots and `stars` of them filling; the room is open (and its
    /// button calls `onClicked`) when `maxLevel` >= `level`.
    void Setup(int32_t stars, int32_t maxStars, int32_t level, int32_t maxLevel, std::function<void()> onClicked);

    bool IsLocked() const { return locked; }
    /// Marks (or unmarks) this room as the one the progress has reached.
    void MarkCurrent(bool current);
    bool IsCurrent() const { return isCurrent; }

    static void DescribeFields(Engine::TypeBuilder<LevelItemUI>& t);

protected:
    void OnCreate() override;

private:
    bool locked = true;
    bool isCurrent = false;
    Engine::Rgba idleColor = Engine::Rgba::White();
};

}  // namespace OrvekGames::UI
