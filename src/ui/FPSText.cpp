/*
 * Writes the frame rate into a label from an endless task that starts with the component and then
 * sleeps a second between writes.
 */
#include "ui/FPSText.h"

#include <cmath>

#include "platform/core/Runtime.h"
#include "platform/reflect/TypeRegistry.h"

namespace OrvekGames::UI {

JELLY_COMPONENT(FPSText, "FPSText");

void FPSText::DescribeFields(Engine::TypeBuilder<FPSText>& t) { t.Field("fpsText", &FPSText::fpsText); }

std::string FPSText::Format(float frameTime) {
    // A frame of 0.0167 seconds gives 59.88, shown as 60; the test avoids dividing by zero.
    const long rate = frameTime > 0.0f ? std::lround(1.0f / frameTime) : 0;
    return "FPS - " + std::to_string(rate);
}

void FPSText::OnStart() { refresh = StartTask(Refresh()); }

Engine::TimedTask FPSText::Refresh() {
    for (;;) {
        if (fpsText) fpsText->SetText(Format(GetRuntime().Clock().UnscaledDeltaTime()));
        co_await Engine::WaitSeconds(1.0f);
    }
}

}  // namespace OrvekGames::UI
