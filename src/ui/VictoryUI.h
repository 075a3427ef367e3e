#pragma once

#include <functional>
#include <vector>

#include "platform/object/Ref.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Component.h"
#include "platform/tasks/TimedTask.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/StarsData.h"

namespace OrvekGames::Data {
class LevelData;
class PlayerData;
}  // namespace OrvekGames::Data
namespace OrvekGames::GamePlay {
struct LevelResult;
}

namespace OrvekGames::UI {

/// The victory screen: the room's time, rescued friends and destroyed enemies count up one after another,
/// the earned stars fill slot by slot, the coins count up, and then the continue button shows.
class VictoryUI : public Engine::Component {
public:
    static constexpr float kCountTime = 1.0f;  // every count and fill lasts this long
    static constexpr float kStepTime = 0.2f;   // between the starts of two steps
    static constexpr float kLastWait = 0.5f;   // from the coins count to the continue button

    Engine::Ref<Engine::Text> topText;    // seconds taken
    Engine::Ref<Engine::Text> midText;    // friends rescued
    Engine::Ref<Engine::Text> lowerText;  // enemies destroyed
    Engine::Ref<Engine::Text> coinsValueText;
    std::vector<StarsData> starsDatas;
    std::vector<Engine::Ref<Engine::Image>> starsImages;  // fills reset to 0 on creation
    Engine::Ref<Engine::Button> continueBtn;
    std::function<void()> onNextLevel;
    std::function<void()> onCoinsCount;  // called as the coins start counting (the HUD counts with them)

    /// Shows the screen with the continue button hidden and starts the tally; `onNextLevel` is called
    /// when the player presses continue.
    void Open(const GamePlay::LevelResult& levelResult, const Data::LevelData& levelData,
              const Data::PlayerData& playerData, std::function<void()> onNextLevel);
    /// Hides the screen and writes "0" into the four counters.
    void Close();

    static void DescribeFields(Engine::TypeBuilder<VictoryUI>& t);

protected:
    void OnCreate() override;

private:
    Engine::TimedTask StartVictory(GamePlay::LevelResult levelResult, int maxStars);
    void ResetCounters();
    void Count(const Engine::Ref<Engine::Text>& label, int value);

    Engine::TimedTask tally;
};

}  // namespace OrvekGames::UI
