/*
 * Builds the level-select list and opens it at the current room. Setup drops the old entries,
 * instantiates one per room under the content node, opens the panel and only then scrolls, because
 * scrolling needs the new entries laid out. A click on an open entry goes back to the caller as a
 * room number. Open and Close switch the panel and the statistics group in opposite directions.
 */
#include "ui/LevelsPanelUI.h"

#include <algorithm>

#include "config/GameConfig.h"
#include "data/LevelData.h"
#include "data/PlayerData.h"
#include "platform/device/Log.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/UiEventSystem.h"

namespace OrvekGames::UI {

JELLY_COMPONENT(LevelsPanelUI, "LevelsPanelUI");

void LevelsPanelUI::DescribeFields(Engine::TypeBuilder<LevelsPanelUI>& t) {
    t.Field("levelItemUITemplate", &LevelsPanelUI::levelItemUITemplate)
        .Field("content", &LevelsPanelUI::content)
        .Field("backButton", &LevelsPanelUI::backButton)
        .Field("statsGroup", &LevelsPanelUI::statsGroup)
        .Field("scrollRect", &LevelsPanelUI::scrollRect);
}

void LevelsPanelUI::OnCreate() {
    if (backButton) {
        // OnBack is read at the press, so it may be assigned after creation. The panel does not
        // close itself here; that is left to the handler.
        backButton->OnClick().Subscribe([this] {
            if (OnBack) OnBack();
        });
    }
}

// Room numbers start at 1 while the stars and the config are indexed from 0. The callback is
// copied into every entry and called unchecked, so it must not be empty.
void LevelsPanelUI::Setup(const GameConfig& gameConfig, Data::LevelData& levelData, Data::PlayerData& playerData,
                          std::function<void(int32_t)> onLevelClicked) {
    ClearItems();
    const Engine::Template* entry = levelItemUITemplate.Get();
    if (!entry || !content) {
        Engine::Log::Error("LevelsPanelUI: the entry template or the content node is not set");
        // The panel still opens, though empty, so the back button stays within reach.
        Open();
        return;
    }
    const int32_t maxLevels = gameConfig.GetMaxLevels();
    // A negative count would turn into a huge size_t, hence the floor at 0.
    items.reserve(static_cast<size_t>(std::max(maxLevels, 0)));
    for (int32_t i = 0; i < maxLevels; ++i) {
        Engine::SceneNode& node = GetScene().Instantiate(*entry, content.Get());
        LevelItemUI* item = node.GetComponent<LevelItemUI>();
        if (!item) {
            Engine::Log::Error("LevelsPanelUI: the entry template has no LevelItemUI on its root");
            GetScene().Destroy(node);
            // Every further copy of the same template would lack the component too, so the loop
            // ends here.
            break;
        }
        const int32_t level = i + 1;
        // The profile's list may be shorter than the game; rooms past its end count as having 0
        // stars.
        const int32_t stars =
            static_cast<size_t>(i) < playerData.stars.size() ? playerData.stars[static_cast<size_t>(i)] : 0;
        item->Setup(stars, gameConfig.GetStars(i), level, levelData.number,
                    [onLevelClicked, level] { onLevelClicked(level); });
        item->MarkCurrent(level == levelData.number);
        items.emplace_back(item);
    }
    Open();
    ScrollToLevel(levelData.number, maxLevels);
}

void LevelsPanelUI::ClearItems() {
    for (const Engine::Ref<LevelItemUI>& item : items) {
        // Taken out of the layout at once: the fresh entries must not share the grid with dying ones.
        if (LevelItemUI* alive = item.Get()) {
            alive->Node().SetActive(false);
            GetScene().Destroy(alive->Node());
        }
    }
    items.clear();
}

// Opens on the current room's row, so a player thirty rooms in does not scroll past the first rooms.
void LevelsPanelUI::ScrollToLevel(int32_t level, int32_t maxLevels) {
    Engine::ScrollRect* list = scrollRect.Get();
    if (!list || maxLevels <= 0) return;
    int32_t columns = 1;
    if (content) {
        if (const auto* grid = content->GetComponent<Engine::GridLayoutGroup>()) {
            columns = std::max(1, grid->constraintCount);
        }
    }
    // The fresh entries are laid out now, so the list knows its height.
    Engine::UiEventSystem::For(GetScene()).UpdateLayout();
    // Rounds up so a part-filled last row counts. With 20 rooms in 3 columns there are 7 rows;
    // room 8 is in row 2 (from 0), which gives position 1 - 2/6, about 0.67.
    const int32_t rows = (maxLevels + columns - 1) / columns;
    // The clamp keeps a level number outside the list on the first or last row.
    const int32_t row = std::clamp((level - 1) / columns, 0, rows - 1);
    // 1 is the top of the list, 0 its bottom.
    list->SetVerticalNormalizedPosition(rows <= 1 ? 1.0f : 1.0f - static_cast<float>(row) / static_cast<float>(rows - 1));
}

void LevelsPanelUI::Open() {
    Node().SetActive(true);
    if (statsGroup) statsGroup->SetActive(false);
}

void LevelsPanelUI::Close() {
    Node().SetActive(false);
    if (statsGroup) statsGroup->SetActive(true);
}

}  // namespace OrvekGames::UI
