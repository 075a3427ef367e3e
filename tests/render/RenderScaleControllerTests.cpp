// The render-quality controller, fed synthetic frame times: it settles where frames fit the
// budget, at full quality when frames are cheap, gives up edge smoothing and shadows before
// resolution, does not hunt between settings, and keeps what a run forces.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "platform/render/RenderScaleController.h"

using namespace Engine;

namespace {

/// A device whose frame cost follows what the controller draws with: a fixed part and a part that
/// grows with the pixel count (about 70 % of a full-size frame) for each tier, less what giving up
/// the edge smoothing and the shadows saves, with a little jitter.
struct Device {
    double fullFrameMs[3];  // low, medium, high at scale 1, with everything
    double smoothingMs = 0.0;
    double shadowsMs = 0.0;
    uint32_t noise = 12345;

    double FrameSeconds(const RenderScaleController& c) {
        noise = noise * 1664525u + 1013904223u;
        const double jitter = 1.0 + 0.1 * ((noise >> 8) / 16777216.0 - 0.5);
        const double full = fullFrameMs[static_cast<int>(c.Tier())];
        const double scale = c.Scale();
        double ms = 0.3 * full + 0.7 * full * scale * scale;
        if (!c.Settings().smoothEdges && c.Tier() != QualityTier::High) ms -= smoothingMs;
        if (!c.Settings().shadows) ms -= shadowsMs;
        return ms * jitter / 1000.0;
    }
};

struct Outcome {
    QualityTier tier;
    float scale;
    double smoothedMs;
    int changesInLastThousand;
    double slowShare;               // of all frames, those over the budget by more than a tenth
    bool scaledWithExtras = false;  // some frame was drawn below full size with smoothing or shadows
};

Outcome Play(RenderScaleController& controller, Device& device, int frames) {
    int changes = 0;
    int slow = 0;
    bool scaledWithExtras = false;
    for (int i = 0; i < frames; ++i) {
        const double seconds = device.FrameSeconds(controller);
        if (controller.Scale() < 1.0f && (controller.Settings().smoothEdges || controller.Settings().shadows)) {
            scaledWithExtras = true;
        }
        if (seconds > 1.1 / 60.0) ++slow;
        const bool changed = controller.AddFrameTime(seconds);
        if (changed && i >= frames - 1000) ++changes;
    }
    return {controller.Tier(), controller.Scale(), controller.Smoothed() * 1000.0, changes,
            static_cast<double>(slow) / frames, scaledWithExtras};
}

// The weak phone of the benchmarks: one software-GL core, 720x1280. The low tier costs about
// 28 ms a frame, 13 of them the edge smoothing and 3 the shadows; high about 80.
constexpr Device kWeakPhone{{28.0, 33.6, 80.0}, 13.0, 3.0};
// A phone weaker still, where even the bare low tier does not fit at full size.
constexpr Device kWeakerPhone{{40.0, 48.0, 110.0}, 13.0, 3.0};
constexpr double kBudgetMs = 1000.0 / 60.0;

TEST(RenderScaleController, AWeakDeviceGivesUpSmoothingThenShadowsAndKeepsFullResolution) {
    RenderScaleController controller;
    Device device = kWeakPhone;
    const Outcome o = Play(controller, device, 4000);
    EXPECT_EQ(o.tier, QualityTier::Low);
    EXPECT_FLOAT_EQ(o.scale, 1.0f) << "giving up the extras was enough";
    EXPECT_FALSE(controller.Settings().smoothEdges);
    EXPECT_LE(o.smoothedMs, kBudgetMs * 1.05) << "settled frames fit the budget";
    EXPECT_EQ(o.changesInLastThousand, 0) << "once settled it does not hunt";
}

TEST(RenderScaleController, OnlyWithoutSmoothingAndShadowsDoesTheScaleGoDown) {
    RenderScaleController controller;
    Device device = kWeakerPhone;
    const Outcome o = Play(controller, device, 4000);
    EXPECT_EQ(o.tier, QualityTier::Low);
    EXPECT_LT(o.scale, 1.0f);
    EXPECT_GE(o.scale, 0.5f);
    EXPECT_FALSE(o.scaledWithExtras) << "the scale went down while smoothing or shadows were still on";
    EXPECT_LE(o.smoothedMs, kBudgetMs * 1.05);
    EXPECT_EQ(o.changesInLastThousand, 0);
}

TEST(RenderScaleController, CheapFramesKeepOrWinBackFullQuality) {
    Device cheap{{2.0, 3.0, 6.0}, 0.5, 0.3};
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
    Device between{{6.0, 10.0, 18.5}, 2.0, 1.0};
    RenderScaleController controller;
    Play(controller, between, 1000);
    const Outcome o = Play(controller, between, 20000);
    EXPECT_EQ(o.tier, QualityTier::Medium);
    EXPECT_LT(o.slowShare, 0.015);  // each try of high costs its third of a second of slow frames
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

    QualityRequest lowFull;
    lowFull.tierForced = true;
    lowFull.tier = QualityTier::Low;
    lowFull.forcedScale = 1.0f;
    RenderScaleController fixed(lowFull);
    o = Play(fixed, weak, 3000);
    EXPECT_FLOAT_EQ(o.scale, 1.0f);
    EXPECT_TRUE(fixed.Settings().smoothEdges && fixed.Settings().shadows)
        << "a forced tier and scale keep everything the tier draws with";

    QualityRequest low;
    low.tierForced = true;
    low.tier = QualityTier::Low;
    Device cheap{{2.0, 3.0, 6.0}, 0.5, 0.3};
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
    EXPECT_TRUE(SettingsOf(QualityTier::Low).smoothEdges) << "the low tier smooths edges at full size";
    EXPECT_FLOAT_EQ(SettingsOf(QualityTier::Medium).minScale, 1.0f) << "only the low tier draws below full size";
}

}  // namespace
