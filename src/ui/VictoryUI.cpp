/*
 * Plays the victory tally as a coroutine that starts one count after another and reveals the
 * continue button last. Open stores the callback, hides the button and starts the task; Close
 * stops the task, hides the node and zeroes the labels. Both stop whatever the tally handle holds
 * first, so two runs never write to the screen together. Pressing continue runs the stored
 * callback and then Close.
 */
#include "ui/VictoryUI.h"

#include <algorithm>

#include "config/LevelResult.h"
#include "data/LevelData.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/SceneNode.h"
#include "ui/AnimationTextUI.h"

namespace OrvekGames::UI {

JELLY_COMPONENT(VictoryUI, "VictoryUI");

void VictoryUI::DescribeFields(Engine::TypeBuilder<VictoryUI>& t) {
    t.Field("topText", &VictoryUI::topText)
        .Field("midText", &VictoryUI::midText)
        .Field("lowerText", &VictoryUI::lowerText)
        .Field("coinsValueText", &VictoryUI::coinsValueText)
        .Field("starsDatas", &VictoryUI::starsDatas)
        .Field("starsImages", &VictoryUI::starsImages)
        .Field("continueBtn", &VictoryUI::continueBtn);
}

void VictoryUI::OnCreate() {
    for (const auto& image : starsImages) {
        if (image) image->SetFillAmount(0.0f);
    }
    if (continueBtn) {
        continueBtn->OnClick().Subscribe([this] {
            if (onNextLevel) onNextLevel();
            Close();
        });
    }
    ResetCounters();
}

void VictoryUI::Open(const GamePlay::LevelResult& levelResult, const Data::LevelData& levelData,
                     const Data::PlayerData& /*playerData*/, std::function<void()> onNext) {
    onNextLevel = std::move(onNext);
    if (continueBtn) continueBtn->Node().SetActive(false);
    Node().SetActive(true);
    if (tally) tally.Stop();
    // The coroutine takes the result and the star maximum by value, because it resumes long after
    // the references passed to Open may have expired.
    tally = StartTask(StartVictory(levelResult, levelData.maxStars));
}

void VictoryUI::Close() {
    if (tally) tally.Stop();
    Node().SetActive(false);
    ResetCounters();
}

void VictoryUI::ResetCounters() {
    for (const auto* label : {&topText, &midText, &lowerText, &coinsValueText}) {
        if (*label) (*label)->SetText("0");
    }
}

void VictoryUI::Count(const Engine::Ref<Engine::Text>& label, int value) {
    if (label) AnimationTextUI::WriteValue(*label, "", "", 0, value, kCountTime);
}

// The tweens run on their own; each step only waits for the next one to begin.
Engine::TimedTask VictoryUI::StartVictory(GamePlay::LevelResult levelResult, int maxStars) {
    for (size_t i = 0; i < starsDatas.size(); ++i) {
        // With three slots and a maximum of 2, slots 0 and 1 show and slot 2 is switched off.
        if (starsDatas[i].content) starsDatas[i].content->SetActive(static_cast<int>(i) < maxStars);
    }
    co_await Engine::WaitSeconds(kStepTime);
    Count(topText, levelResult.gameTime);
    co_await Engine::WaitSeconds(kStepTime);
    Count(midText, levelResult.rescued);
    co_await Engine::WaitSeconds(kStepTime);
    Count(lowerText, levelResult.killedEnemies);
    co_await Engine::WaitSeconds(kStepTime);
    // Capped at the slots that exist: 4 stars over 3 slots fill 3. With 0 stars the loop is
    // skipped and the coins follow at once.
    const int filled = std::min(levelResult.stars, static_cast<int>(starsDatas.size()));
    for (int k = 0; k < filled; ++k) {
        if (starsDatas[static_cast<size_t>(k)].image) {
            AnimationTextUI::WriteValue(*starsDatas[static_cast<size_t>(k)].image, 0.0f, 1.0f, kCountTime);
        }
        co_await Engine::WaitSeconds(kStepTime);
    }
    Count(coinsValueText, levelResult.coins);
    if (onCoinsCount) onCoinsCount();
    // This wait is shorter than the coin count. With 3 stars the coins start at about 1.4 s, the
    // button shows at 1.9 s and the count ends at 2.4 s.
    co_await Engine::WaitSeconds(kLastWait);
    if (continueBtn) continueBtn->Node().SetActive(true);
}

}  // namespace OrvekGames::UI
