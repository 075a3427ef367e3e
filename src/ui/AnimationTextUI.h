#pragma once

#include <functional>
#include <string>

#include "platform/object/Ref.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Component.h"
#include "platform/tasks/TimedTask.h"

namespace Engine {
class Image;
class Scene;
class Text;
}  // namespace Engine

namespace OrvekGames::UI {

/// Counts numbers in labels and moves image fills, as class-wide calls: every tween runs as a task on
/// one shared component, made on first use and kept across scene loads, so screens need no helper of
/// their own. Tweens are never stopped here; two on the same label both run and the later write wins.
class AnimationTextUI : public Engine::Component {
public:
    /// Counts `label` from `startText` to `endText` over `time` seconds, writing front + number + back
    /// each frame and ending on the exact end value, then calls `onComplited`. A label destroyed on the
    /// way ends the count without a write or the callback.
    static void WriteValue(Engine::Text& label, const std::string& fronText, const std::string& backText,
                           int startText, int endText, float time, std::function<void()> onComplited = {});
    /// Moves the fill of `image` from `startValue` to `endValue` over `time` seconds, as the count does.
    static void WriteValue(Engine::Image& image, float startValue, float endValue, float time,
                           std::function<void()> onComplited = {});

    /// The shared instance for `scene`, made (on a kept root node "AnimationTextUI") when there is none.
    static AnimationTextUI& Shared(Engine::Scene& scene);

    /// front + value in plain decimal + back.
    static std::string Compose(const std::string& fronText, int value, const std::string& backText);

    static void DescribeFields(Engine::TypeBuilder<AnimationTextUI>&) {}

private:
    void WriteValueLocal(Engine::Text& label, const std::string& fronText, const std::string& backText,
                         int startText, int endText, float time, std::function<void()> onComplited);
    void WriteValueLocal(Engine::Image& image, float startValue, float endValue, float time,
                         std::function<void()> onComplited);
    Engine::TimedTask AnimateWriteValue(Engine::Ref<Engine::Text> label, std::string fronText,
                                        std::string backText, int startText, int endText, float time,
                                        std::function<void()> onComplited);
    Engine::TimedTask AnimateSliderFillAmount(Engine::Ref<Engine::Image> image, float startValue, float endValue,
                                              float time, std::function<void()> onComplited);

    static inline Engine::Ref<AnimationTextUI> animationTextUI;
};

}  // namespace OrvekGames::UI
