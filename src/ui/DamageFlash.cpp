/*
 * Shows an image at its peak opacity and fades it with a task that switches the node off at the
 * end.
 */
#include "ui/DamageFlash.h"

#include "platform/core/Runtime.h"
#include "platform/math/Mathf.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/SceneNode.h"

namespace OrvekGames::UI {

JELLY_COMPONENT(DamageFlash, "DamageFlash");

void DamageFlash::DescribeFields(Engine::TypeBuilder<DamageFlash>& t) {
    t.Field("image", &DamageFlash::image).Field("peakAlpha", &DamageFlash::peakAlpha).Field("duration", &DamageFlash::duration);
}

void DamageFlash::OnCreate() {
    if (image) image->Node().SetActive(false);
}

void DamageFlash::Flash() {
    if (!image) return;
    // An older fade left running would keep writing its own alpha and switch the node off in the
    // middle of the new flash.
    if (fade) fade.Stop();
    image->Node().SetActive(true);
    fade = StartTask(Fade());
}

Engine::TimedTask DamageFlash::Fade() {
    for (float t = 0.0f; t < duration; t += GetRuntime().Clock().DeltaTime()) {
        // With the default values, 0.175 seconds is half the duration and gives 0.45 × 0.5 =
        // 0.225.
        SetAlpha(peakAlpha * (1.0f - Engine::Mathf::Clamp01(t / duration)));
        co_await Engine::NextFrame();
    }
    SetAlpha(0.0f);
    if (image) image->Node().SetActive(false);
}

void DamageFlash::SetAlpha(float alpha) {
    if (!image) return;
    Engine::Rgba color = image->GetColor();
    color.a = alpha;
    image->SetColor(color);
}

}  // namespace OrvekGames::UI
