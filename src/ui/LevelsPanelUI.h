#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/object/Ref.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollRect.h"
#include "ui/ILevelsPanelScreen.h"
#include "ui/LevelItemUI.h"

namespace OrvekGames::UI {

/// The level-select panel: one entry per room of the game, made afresh from the entry template at every
/// opening, in a scrolling grid that opens on the row of the current room. While it is open the
/// statistics group (the HUD counters) is hidden.
class LevelsPanelUI : public ILevelsPanelScreen {
public:
    Engine::Asset<Engine::Template> levelItemUITemplate;
    Engine::Ref<Engine::SceneNode> content;  // the entries' parent; its layout arranges them in order
    Engine::Ref<Engine::Button> backButton;
    Engine::Ref<Engine::SceneNode> statsGroup;   // may be absent
    Engine::Ref<Engine::ScrollRect> scrollRect;  // may be absent: the list then does not scroll itself

    /// Builds one entry per room up to GetMaxLevels (best stars from the profile, rooms up to
    /// `levelData.number` open) and opens the panel.
    void Setup(const GameConfig& gameConfig, Data::LevelData& levelData, Data::PlayerData& playerData,
               std::function<void(int32_t)> onLevelClicked) override;
    void Open();
    void Close() override;

    const std::vector<Engine::Ref<LevelItemUI>>& GetItems() const { return items; }

    static void DescribeFields(Engine::TypeBuilder<LevelsPanelUI>& t);

protected:
    void OnCreate() override;

private:
    void ClearItems();
    void ScrollToLevel(int32_t level, int32_t maxLevels);

    std::vector<Engine::Ref<LevelItemUI>> items;
};

}  // namespace OrvekGames::UI
