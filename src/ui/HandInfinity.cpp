#include "ui/HandInfinity.h"

#include <cmath>

#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/SceneNode.h"

namespace OrvekGames::UI {

JELLY_COMPONENT(HandInfinity, "HandInfinity");

void HandInfinity::DescribeFields(Engine::TypeBuilder<HandInfinity>& t) { t.Field("picture", &HandInfinity::picture); }

void HandInfinity::OnCreate() {
    if (picture) rest = picture->anchoredPosition;
}

void HandInfinity::Slide(Engine::Vec2 screenDirection) {
    slide = screenDirection;
    slideTimer = 0.0f;
    if (picture) picture->anchoredPosition = rest;
}

// The tap on the start button that shows the hint must not also take it away.
void HandInfinity::OnUpdate() {
    const Engine::Input& input = GetRuntime().GetInput();
    if (input.PointerWentDown() && !input.PointerClaimed()) {
        Node().SetActive(false);
        return;
    }
    if (!picture || (slide.x == 0.0f && slide.y == 0.0f)) return;
    slideTimer += GetRuntime().Clock().DeltaTime();
    const float share = std::fmod(slideTimer, kSlideTime) / kSlideTime;
    // The shown drag runs through the hand's resting place: short enough to stay clear of the line
    // below it and of the character above.
    picture->anchoredPosition = rest + slide * (kSlideLength * (Engine::Mathf::SmoothStep(0.0f, 1.0f, share) - 0.5f));
}

}  // namespace OrvekGames::UI
