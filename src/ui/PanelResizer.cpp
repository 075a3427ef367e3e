/*
 * Turns the ads facade's banner height from screen pixels into layout units and splits the panel's
 * height between content and banner. Creation lays out without a banner. Enabling applies the
 * current height before subscribing to later changes, and both go through SetBannerHeight until
 * disabling ends the subscription.
 */
#include "ui/PanelResizer.h"

#include "ads/IAdsManager.h"
#include "platform/core/Runtime.h"
#include "platform/device/Device.h"
#include "platform/reflect/TypeRegistry.h"

namespace OrvekGames::UI {

JELLY_COMPONENT(PanelResizer, "PanelResizer");

void PanelResizer::DescribeFields(Engine::TypeBuilder<PanelResizer>& t) {
    t.Field("content", &PanelResizer::content)
        .Field("banner", &PanelResizer::banner)
        .Field("layoutScaler", &PanelResizer::layoutScaler);
}

void PanelResizer::OnCreate() { SetBannerHeight(0); }

void PanelResizer::OnEnable() {
    SetBannerHeight(Ads::IAdsManager::BannerHeight());
    bannerChanged = Ads::IAdsManager::OnBannerChanged.Subscribe([this](int32_t height) { SetBannerHeight(height); });
}

void PanelResizer::OnDisable() {
    Ads::IAdsManager::OnBannerChanged.Unsubscribe(bannerChanged);
    bannerChanged = {};
}

void PanelResizer::SetBannerHeight(int32_t height) {
    const float reference = layoutScaler ? layoutScaler->referenceResolution.y : 0.0f;
    const float safeHeight = GetRuntime().GetDevice().SafeArea().height;
    // With a reference of 1920, a safe height of 960 and a 50-pixel banner, this gives 1920 × 50 /
    // 960 = 100 units.
    const float bannerUnits = safeHeight > 0.0f ? reference * static_cast<float>(height) / safeHeight : 0.0f;
    if (content) {
        content->SetOffsetMin({0.0f, bannerUnits});
        content->SetOffsetMax({0.0f, 0.0f});
    }
    if (banner) {
        banner->SetOffsetMin({0.0f, 0.0f});
        // For those 100 units the top offset is 100 - 1920 = -1820.
        banner->SetOffsetMax({0.0f, bannerUnits - reference});
    }
}

}  // namespace OrvekGames::UI
