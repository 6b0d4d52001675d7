/*
 * Runs each easing curve in one table through the same checks: known values at a quarter and a
 * half, exact 0 and 1 at and beyond the ends, and no step downwards in between. A curve is covered
 * only once it has a row here.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/tween/Ease.h"

namespace tk {
namespace {

struct EaseCase {
    Ease ease;
    const char* name;
    float quarter;
    float half;
};

// In-cubic is t cubed, so 0.25 gives 0.015625.
constexpr EaseCase kCases[] = {
    {Ease::Linear, "linear", 0.25f, 0.5f},
    {Ease::InCubic, "in-cubic", 0.015625f, 0.125f},
    {Ease::OutCubic, "out-cubic", 0.578125f, 0.875f},
    {Ease::InSine, "in-sine", 0.0761205f, 0.2928932f},
    {Ease::OutSine, "out-sine", 0.3826834f, 0.7071068f},
    {Ease::OutQuad, "out-quad", 0.4375f, 0.75f},
};

TEST(TweenEaseTest, EachCurveHasItsShapeAndLandsExactlyOnItsEnds) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const EaseCase& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(Evaluate(c.ease, 0.25f), c.quarter, 1e-6f);
        EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.half, 1e-6f);
        EXPECT_EQ(Evaluate(c.ease, 0.0f), 0.0f);
        EXPECT_EQ(Evaluate(c.ease, 1.0f), 1.0f);
        EXPECT_EQ(Evaluate(c.ease, -3.0f), 0.0f);
        EXPECT_EQ(Evaluate(c.ease, 7.0f), 1.0f);
        // NaN compares false with everything, so plain range checks would let it through; it must
        // give 0.
        EXPECT_EQ(Evaluate(c.ease, nan), 0.0f);
        float previous = 0.0f;
        for (int i = 1; i <= 100; ++i) {
            const float v = Evaluate(c.ease, static_cast<float>(i) / 100.0f);
            EXPECT_GE(v, previous) << "at " << i << "%";
            previous = v;
        }
    }
}

}  // namespace
}  // namespace tk
