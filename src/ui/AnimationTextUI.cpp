/*
 * Drives timed number counts in labels and fill changes in images. A static call finds or creates
 * the shared component for the target's scene, and that component starts a coroutine which writes
 * one in-between value a frame, then the exact end value, then runs the callback. The coroutines
 * take their strings by value and their target as a Ref, because they go on after the caller has
 * returned.
 */
#include "ui/AnimationTextUI.h"

#include <algorithm>

#include "platform/core/Runtime.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace OrvekGames::UI {

JELLY_COMPONENT(AnimationTextUI, "AnimationTextUI");

namespace {
// Share of the tween done after `elapsed` seconds; 0/0 (a zero time in its first step) counts as done.
float Progress(float elapsed, float time) {
    if (time <= 0.0f) return 1.0f;
    return std::clamp(elapsed / time, 0.0f, 1.0f);
}
}  // namespace

AnimationTextUI& AnimationTextUI::Shared(Engine::Scene& scene) {
    AnimationTextUI* shared = animationTextUI.Get();
    // An instance that belongs to another scene is not reused: a new one is made in this scene and
    // takes over the static reference.
    if (!shared || &shared->GetScene() != &scene) {
        Engine::SceneNode& node = scene.CreateNode("AnimationTextUI");
        node.KeepAcrossReload();
        shared = &node.AddComponent<AnimationTextUI>();
        animationTextUI = shared;
    }
    return *shared;
}

std::string AnimationTextUI::Compose(const std::string& fronText, int value, const std::string& backText) {
    std::string text = fronText;
    text += std::to_string(value);
    text += backText;
    return text;
}

void AnimationTextUI::WriteValue(Engine::Text& label, const std::string& fronText, const std::string& backText,
                                 int startText, int endText, float time, std::function<void()> onComplited) {
    Shared(label.GetScene()).WriteValueLocal(label, fronText, backText, startText, endText, time, std::move(onComplited));
}

void AnimationTextUI::WriteValue(Engine::Image& image, float startValue, float endValue, float time,
                                 std::function<void()> onComplited) {
    Shared(image.GetScene()).WriteValueLocal(image, startValue, endValue, time, std::move(onComplited));
}

void AnimationTextUI::WriteValueLocal(Engine::Text& label, const std::string& fronText, const std::string& backText,
                                      int startText, int endText, float time, std::function<void()> onComplited) {
    StartTask(AnimateWriteValue(label, fronText, backText, startText, endText, time, std::move(onComplited)));
}

void AnimationTextUI::WriteValueLocal(Engine::Image& image, float startValue, float endValue, float time,
                                      std::function<void()> onComplited) {
    StartTask(AnimateSliderFillAmount(image, startValue, endValue, time, std::move(onComplited)));
}

// The loop test is inclusive: a step landing exactly on `time` writes the end value as an in-between
// value, and the final write follows one step later.
Engine::TimedTask AnimationTextUI::AnimateWriteValue(Engine::Ref<Engine::Text> label, std::string fronText,
                                                     std::string backText, int startText, int endText, float time,
                                                     std::function<void()> onComplited) {
    // With a positive time the first pass runs at 0 seconds, so the label shows the start number
    // before it begins to count.
    float elapsed = 0.0f;
    // The label is tested again after each wait, since it can be destroyed between frames. A
    // negative time skips the loop and goes straight to the final write.
    while (elapsed <= time && label) {
        const float share = Progress(elapsed, time);
        // The cast drops the fraction towards zero: from 0 to 10 over 1 second, 0.25 seconds gives
        // 2.5 and shows 2.
        const int value = static_cast<int>(static_cast<float>(startText) +
                                           static_cast<float>(endText - startText) * share);
        label->SetText(Compose(fronText, value, backText));
        elapsed += GetRuntime().Clock().DeltaTime();
        co_await Engine::EndOfFrame();
    }
    if (!label) co_return;
    // endText goes in as an integer, so float rounding of large numbers cannot reach the final
    // text.
    label->SetText(Compose(fronText, endText, backText));
    if (onComplited) onComplited();
}

Engine::TimedTask AnimationTextUI::AnimateSliderFillAmount(Engine::Ref<Engine::Image> image, float startValue,
                                                           float endValue, float time,
                                                           std::function<void()> onComplited) {
    float elapsed = 0.0f;
    // Same loop as the label count but without the cast: from 0.2 to 0.8, the halfway step writes
    // a fill of 0.5.
    while (elapsed <= time && image) {
        image->SetFillAmount(startValue + (endValue - startValue) * Progress(elapsed, time));
        elapsed += GetRuntime().Clock().DeltaTime();
        co_await Engine::EndOfFrame();
    }
    if (!image) co_return;
    image->SetFillAmount(endValue);
    if (onComplited) onComplited();
}

}  // namespace OrvekGames::UI
