#pragma once

#include <string>

#include "platform/object/Ref.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Component.h"
#include "platform/tasks/TimedTask.h"
#include "platform/ui/Text.h"

namespace OrvekGames::UI {

/// A frame-rate readout for diagnostics: "FPS - " and the rate of the last frame, once a second.
class FPSText : public Engine::Component {
public:
    Engine::Ref<Engine::Text> fpsText;

    /// "FPS - " followed by 1 / frameTime rounded to a whole number ("FPS - 0" for a zero frame time).
    static std::string Format(float frameTime);

    static void DescribeFields(Engine::TypeBuilder<FPSText>& t);

protected:
    void OnStart() override;

private:
    Engine::TimedTask Refresh();
    Engine::TimedTask refresh;
};

}  // namespace OrvekGames::UI
