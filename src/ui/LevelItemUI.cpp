/*
 * Fills one entry of the level-select panel. Setup writes the label, the star slots, the click
 * handler and the lock picture from the numbers passed in. MarkCurrent then tints the entry apart
 * from that, falling back to the colour OnCreate saved. Parts left unset are skipped.
 */
#include "ui/LevelItemUI.h"

#include <algorithm>

#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/SceneNode.h"
#include "ui/AnimationTextUI.h"

namespace OrvekGames::UI {

JELLY_COMPONENT(LevelItemUI, "LevelItemUI");

void LevelItemUI::DescribeFields(Engine::TypeBuilder<LevelItemUI>& t) {
    t.Field("levelText", &LevelItemUI::levelText)
        .Field("button", &LevelItemUI::button)
        .Field("blocked", &LevelItemUI::blocked)
        .Field("background", &LevelItemUI::background)
        .Field("currentMark", &LevelItemUI::currentMark)
        .Field("currentColor", &LevelItemUI::currentColor)
        .Field("starsDatas", &LevelItemUI::starsDatas);
}

// Keeps the background's own tint before MarkCurrent can overwrite it, since unmarking has no
// other source for it.
void LevelItemUI::OnCreate() {
    if (background) idleColor = background->GetColor();
}

void LevelItemUI::MarkCurrent(bool current) {
    isCurrent = current;
    if (currentMark) currentMark->SetActive(current);
    if (background) background->SetColor(current ? currentColor : idleColor);
}

void LevelItemUI::Setup(int32_t stars, int32_t maxStars, int32_t level, int32_t maxLevel,
                        std::function<void()> onClicked) {
    if (levelText) levelText->SetText(kLevelPrefix + std::to_string(level));
    const int32_t slots = static_cast<int32_t>(starsDatas.size());
    for (int32_t j = 0; j < slots; ++j) {
        const StarsData& slot = starsDatas[static_cast<size_t>(j)];
        if (slot.content) slot.content->SetActive(j < maxStars);
        // Emptied first so that an earlier fill does not remain in slots beyond the new star
        // count.
        if (slot.image) slot.image->SetFillAmount(0.0f);
    }
    // More best stars than slots fill every slot.
    const int32_t filled = std::min(stars, slots);
    for (int32_t j = 0; j < filled; ++j) {
        if (Engine::Image* image = starsDatas[static_cast<size_t>(j)].image.Get()) {
            AnimationTextUI::WriteValue(*image, 0.0f, 1.0f, kFillTime);
        }
    }
    // The room equal to maxLevel is still open: with maxLevel 4, room 4 is playable and room 5
    // locked.
    locked = maxLevel < level;
    if (button) {
        // Clearing keeps a repeated Setup from stacking handlers, and leaves a locked room with
        // none.
        button->OnClick().Clear();
        if (!locked) button->OnClick().Subscribe(std::move(onClicked));
    }
    if (blocked) blocked->Node().SetActive(locked);
}

}  // namespace OrvekGames::UI
