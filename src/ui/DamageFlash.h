#pragma once

#include "platform/object/Ref.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Component.h"
#include "platform/tasks/TimedTask.h"
#include "platform/ui/Image.h"

namespace OrvekGames::UI {

/// A short red flash over the whole screen when the character is hurt: the image appears at
/// `peakAlpha` and fades out over `duration` seconds. A new hit restarts it. Its node is off
/// between flashes, so it never takes a touch.
class DamageFlash : public Engine::Component {
public:
    Engine::Ref<Engine::Image> image;  // set in the editor: a full-screen picture, its colour the flash's
    float peakAlpha = 0.45f;
    float duration = 0.35f;

    /// Starts (or restarts) the flash.
    void Flash();

    static void DescribeFields(Engine::TypeBuilder<DamageFlash>& t);

protected:
    void OnCreate() override;

private:
    Engine::TimedTask Fade();
    void SetAlpha(float alpha);

    Engine::TimedTask fade;
};

}  // namespace OrvekGames::UI
