#pragma once

#include "platform/object/Ref.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Component.h"
#include "platform/tasks/Signal.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace OrvekGames::Store {

/// A store tab's button; its dimmed picture shows while the tab is not the chosen one.
class TabButtonUI : public Engine::Component {
public:
    Engine::Ref<Engine::Button> button;
    Engine::Ref<Engine::Image> noActiveImage;

    Engine::Signal<> OnClick;

    void SelectTab(bool selected);

    static void DescribeFields(Engine::TypeBuilder<TabButtonUI>& t);

protected:
    void OnCreate() override;
};

}  // namespace OrvekGames::Store
