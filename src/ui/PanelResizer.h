#pragma once

#include <cstdint>

#include "platform/object/Ref.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Component.h"
#include "platform/tasks/Signal.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"

namespace OrvekGames::UI {

/// Keeps a full-screen panel's content above the advertising banner: the content starts the banner's
/// height above the bottom and the banner area covers that strip. While enabled it follows the ads
/// facade's banner height.
class PanelResizer : public Engine::Component {
public:
    Engine::Ref<Engine::RectTransform> content;  // stretched over the parent
    Engine::Ref<Engine::RectTransform> banner;   // stretched over the parent
    Engine::Ref<Engine::CanvasScaler> layoutScaler;

    /// Lays out content and banner for a banner `height` screen pixels tall (scaled to layout units by
    /// the reference height over the safe area's height).
    void SetBannerHeight(int32_t height);

    static void DescribeFields(Engine::TypeBuilder<PanelResizer>& t);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::SignalConnection bannerChanged;
};

}  // namespace OrvekGames::UI
