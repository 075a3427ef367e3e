// The render-quality controller, fed synthetic frame times: it settles where frames fit the
// budget, at full quality when frames are cheap, does not hunt between settings, and keeps what a
// run forces.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "platform/render/RenderScaleController.h"

using namespace Engine;

namespace {

/// A device whose frame cost follows the tier and the scale: a fixed part, and a part that grows
/// with the pixel count (about 70 % of a full-size frame), with a little jitter.
struct Device {
    double fullFrameMs[3];  // low, medium, high at scale 1
    uint32_t noise = 12345;

    double FrameSeconds(QualityTier tier, float scale) {
        noise = noise * 1664525u + 1013904223u;
        const double jitter = 1.0 + 0.1 * ((noise >> 8) / 16777216.0 - 0.5);
        const double full = fullFrameMs[static_cast<int>(tier)];
        return (0.3 * full + 0.7 * full * scale * scale) * jitter / 1000.0;
    }
};

struct Outcome {
    QualityTier tier;
    float scale;
    double smoothedMs;
    int changesInLastThousand;
    double slowShare;  // of all frames, those over the budget by more than a tenth
};

Outcome Play(RenderScaleController& controller, Device& device, int frames) {
    int changes = 0;
    int slow = 0;
    for (int i = 0; i < frames; ++i) {
        const double seconds = device.FrameSeconds(controller.Tier(), controller.Scale());
        if (seconds > 1.1 / 60.0) ++slow;
        const bool changed = controller.AddFrameTime(seconds);
        if (changed && i >= frames - 1000) ++changes;
    }
    return {controller.Tier(), controller.Scale(), controller.Smoothed() * 1000.0, changes,
            static_cast<double>(slow) / frames};
}

// The weak phone of the benchmarks: one software-GL core, 720x1280. High costs about 80 ms a frame,
// 0.42 of that without multisampling, 0.36 with the low tier's shadows as well.
constexpr Device kWeakPhone{{29.0, 33.6, 80.0}};
constexpr double kBudgetMs = 1000.0 / 60.0;

TEST(RenderScaleController, OnAWeakDeviceSettlesOnTheLowTierAtHalfScaleOrMoreWithinTheBudget) {
    RenderScaleController controller;
    Device device = kWeakPhone;
    const Outcome o = Play(controller, device, 4000);
    EXPECT_EQ(o.tier, QualityTier::Low);
    EXPECT_GE(o.scale, 0.5f);
    EXPECT_LT(o.scale, 1.0f);
    EXPECT_LE(o.smoothedMs, kBudgetMs * 1.05) << "settled frames fit the budget";
    EXPECT_EQ(o.changesInLastThousand, 0) << "once settled it does not hunt";
}

TEST(RenderScaleController, CheapFramesKeepOrWinBackFullQuality) {
    Device cheap{{2.0, 3.0, 6.0}};
    RenderScaleController fresh;
    EXPECT_EQ(fresh.Tier(), QualityTier::Low) << "it starts low, without offscreen or multisampled buffers";
    EXPECT_FLOAT_EQ(fresh.Scale(), 1.0f);
    Outcome o = Play(fresh, cheap, 600);
    EXPECT_EQ(o.tier, QualityTier::High) << "within ten seconds";
    EXPECT_FLOAT_EQ(o.scale, 1.0f);

    // A device that was slow (a heavy moment) and is cheap again climbs all the way back.
    RenderScaleController recovering;
    Device weak = kWeakPhone;
    Play(recovering, weak, 3000);
    ASSERT_EQ(recovering.Tier(), QualityTier::Low);
    o = Play(recovering, cheap, 20000);
    EXPECT_EQ(o.tier, QualityTier::High);
    EXPECT_FLOAT_EQ(o.scale, 1.0f);
}

TEST(RenderScaleController, ADeviceBetweenTwoTiersDoesNotFlipBetweenThem) {
    // Medium fits at full size with room to spare; high is just too slow. Trying high again now
    // and then is fair, but less and less often: over five minutes almost no frame runs long.
    Device between{{6.0, 10.0, 18.5}};
    RenderScaleController controller;
    Play(controller, between, 1000);
    const Outcome o = Play(controller, between, 20000);
    EXPECT_EQ(o.tier, QualityTier::Medium);
    EXPECT_LT(o.slowShare, 0.01);
}

TEST(RenderScaleController, AForcedTierOrScaleIsKept) {
    QualityRequest tierOnly;
    tierOnly.tierForced = true;
    tierOnly.tier = QualityTier::High;
    RenderScaleController high(tierOnly);
    Device weak = kWeakPhone;
    Outcome o = Play(high, weak, 3000);
    EXPECT_EQ(o.tier, QualityTier::High) << "--quality high stays high however slow";
    EXPECT_FLOAT_EQ(o.scale, 1.0f) << "the high tier draws at full size";

    QualityRequest scaleOnly;
    scaleOnly.forcedScale = 0.6f;
    RenderScaleController scaled(scaleOnly);
    o = Play(scaled, weak, 3000);
    EXPECT_FLOAT_EQ(o.scale, 0.6f) << "--render-scale is kept while the tier still adapts";
    EXPECT_EQ(o.tier, QualityTier::Low);

    QualityRequest low;
    low.tierForced = true;
    low.tier = QualityTier::Low;
    Device cheap{{2.0, 3.0, 6.0}};
    RenderScaleController lowOnly(low);
    o = Play(lowOnly, cheap, 3000);
    EXPECT_EQ(o.tier, QualityTier::Low);
    EXPECT_FLOAT_EQ(o.scale, 1.0f) << "a forced tier still picks its best scale";
}

TEST(RenderQuality, TiersParseByNameAndNothingElse) {
    QualityTier tier = QualityTier::High;
    EXPECT_TRUE(ParseQualityTier("low", tier));
    EXPECT_EQ(tier, QualityTier::Low);
    EXPECT_TRUE(ParseQualityTier("medium", tier));
    EXPECT_EQ(tier, QualityTier::Medium);
    EXPECT_FALSE(ParseQualityTier("ultra", tier));
    EXPECT_FALSE(ParseQualityTier("", tier));
    EXPECT_EQ(tier, QualityTier::Medium) << "a refused name leaves the tier alone";
    EXPECT_GT(SettingsOf(QualityTier::High).msaaSamples, 0);
    EXPECT_EQ(SettingsOf(QualityTier::Low).msaaSamples, 0);
    EXPECT_LT(SettingsOf(QualityTier::Low).shadowMapSize, SettingsOf(QualityTier::High).shadowMapSize);
    EXPECT_FLOAT_EQ(SettingsOf(QualityTier::Low).minScale, 0.5f);
}

}  // namespace
