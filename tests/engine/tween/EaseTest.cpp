/*
 * Checks ApplyEase for the values in EnumNames<Ease>, so a curve listed there is tested without a
 * change here. The first test fixes the ends and the clamping outside 0 to 1, the second samples
 * the curves for overshoot, and the third pins a few known points.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace eng {
namespace {

TEST(Ease, EveryCurveRunsFromZeroToOneWithoutJumpsAtTheEnds) {
    for (auto& [name, ease] : EnumNames<Ease>::values) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ApplyEase(ease, 0), 0.0f);
        EXPECT_EQ(ApplyEase(ease, 1), 1.0f);
        // The formulas themselves meet the ends, not only the guards around them.
        EXPECT_NEAR(ApplyEase(ease, 1e-4f), 0.0f, 2e-3f);
        // A curve ending at 0.9 would pass the exact check through the guard but fail here, just
        // before the end.
        EXPECT_NEAR(ApplyEase(ease, 1 - 1e-4f), 1.0f, 2e-3f);
        EXPECT_EQ(ApplyEase(ease, -0.5f), 0.0f);
        EXPECT_EQ(ApplyEase(ease, 1.5f), 1.0f);
    }
}

TEST(Ease, OnlyBackAndSpringOvershoot) {
    for (auto& [name, ease] : EnumNames<Ease>::values) {
        SCOPED_TRACE(name);
        float lo = 0, hi = 0;
        for (int i = 0; i <= 1000; ++i) {
            const float v = ApplyEase(ease, i / 1000.0f);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        const bool overshoots = ease == Ease::OutBack || ease == Ease::Spring;
        // The margin of 0.0001 keeps rounding from counting as overshoot. The comparison works
        // both ways: OutBack and Spring must exceed 1, the others must not.
        EXPECT_EQ(hi > 1.0001f, overshoots);
        EXPECT_GE(lo, overshoots ? -0.2f : 0.0f);
    }
}

TEST(Ease, CurvesHaveTheirShape) {
    EXPECT_FLOAT_EQ(ApplyEase(Ease::Linear, 0.3f), 0.3f);
    EXPECT_NEAR(ApplyEase(Ease::InOutSine, 0.5f), 0.5f, 1e-6f);
    EXPECT_LT(ApplyEase(Ease::InSine, 0.5f), 0.5f);
    EXPECT_GT(ApplyEase(Ease::OutSine, 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(ApplyEase(Ease::InQuad, 0.5f), 0.25f);
    // OutQuad mirrors InQuad: 1 - 0.5 * 0.5 = 0.75.
    EXPECT_FLOAT_EQ(ApplyEase(Ease::OutQuad, 0.5f), 0.75f);
}

}  // namespace
}  // namespace eng
