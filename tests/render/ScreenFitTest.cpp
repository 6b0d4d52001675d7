/*
 * Checks how ScreenFit turns a window, given in pixels and in points, into a screen measured in
 * reference units, and how points travel between the two. The expected numbers in both tables
 * follow one rule: points per unit is the smallest of width / 720, height / 1280 and 1, and the
 * window's size in points divided by that gives the units. Single tests then cover points off the
 * screen, insets, a window of size zero and a fit rebuilt from its shape.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "render/ScreenFit.h"

namespace tk {
namespace {

struct FitCase {
    const char* what;
    glm::ivec2 output;  // renderer pixels
    glm::ivec2 window;  // window points
    glm::vec2 point;    // a window point (top-left origin, y down)
    // In units from the bottom left with y up, so the window's top edge has the largest y.
    glm::vec2 reference;
};

class ScreenFitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(ScreenFitTest, WindowPointsMapBackToReferencePoints) {
    const FitCase& c = GetParam();
    const ScreenFit box = ScreenFit::Fit(c.output, c.window);
    const glm::vec2 r = box.WindowPointToReference(c.point);
    EXPECT_NEAR(r.x, c.reference.x, 0.01f) << c.what;
    EXPECT_NEAR(r.y, c.reference.y, 0.01f) << c.what;
    // And back again, in pixels.
    const glm::vec2 p = box.ReferenceToPixel(c.reference) / box.pixelsPerPoint();
    // The division has brought pixels back to points: the phone case lands on pixel 585 of 1170,
    // and 585 / 3 is its point 195.
    EXPECT_NEAR(p.x, c.point.x, 0.01f) << c.what;
    EXPECT_NEAR(p.y, c.point.y, 0.01f) << c.what;
}

// The tall window has 1 point a unit and is 1600 units high, so the point 160 below its top is at
// 1600 - 160 = 1440. In landscape the height decides: 720 / 1280 = 0.5625, and the centre is at
// 640 / 0.5625 = 1137.78.
INSTANTIATE_TEST_SUITE_P(
    Windows, ScreenFitTest,
    ::testing::Values(
        FitCase{"reference size, top left", {720, 1280}, {720, 1280}, {0, 0}, {0, 1280}},
        FitCase{"reference size, bottom right", {720, 1280}, {720, 1280}, {720, 1280}, {720, 0}},
        FitCase{"default window, centre", {450, 800}, {450, 800}, {225, 400}, {360, 640}},
        FitCase{"default window, bottom left", {450, 800}, {450, 800}, {0, 800}, {0, 0}},
        // 1280 / 0.5625 units wide: the window's left edge is the screen's, no bar.
        FitCase{"landscape: the left edge", {1280, 720}, {1280, 720}, {0, 0}, {0, 1280}},
        FitCase{"landscape, centre", {1280, 720}, {1280, 720}, {640, 360}, {1137.78f, 640}},
        FitCase{"tall: more screen above", {720, 1600}, {720, 1600}, {360, 160}, {360, 1440}},
        FitCase{"phone, 3 pixels a point", {1170, 2532}, {390, 844}, {195, 422}, {360, 779.08f}},
        FitCase{"high density: 2 pixels a point", {900, 1600}, {450, 800}, {225, 400}, {360, 640}},
        FitCase{"high density, corner", {900, 1600}, {450, 800}, {450, 0}, {720, 1280}}));

struct ShapeCase {
    const char* what;
    glm::ivec2 output;
    glm::ivec2 window;
    glm::vec2 units;
    // Does not depend on density: both phone cases have 390 / 720 = 0.541667, though one has three
    // pixels a point and the other two.
    float pointsPerUnit;
};

class ScreenShapeTest : public ::testing::TestWithParam<ShapeCase> {};

// The screen is never smaller than the shape the interface was laid out for, fills the window
// (no bars), and a unit's physical size follows the window's points, not its pixels.
TEST_P(ScreenShapeTest, FillsTheWindowAndKeepsTheReferenceShapeInside) {
    const ShapeCase& c = GetParam();
    const ScreenFit fit = ScreenFit::Fit(c.output, c.window);
    EXPECT_NEAR(fit.units().x, c.units.x, 0.05f) << c.what;
    EXPECT_NEAR(fit.units().y, c.units.y, 0.05f) << c.what;
    EXPECT_NEAR(fit.shape().pointsPerUnit, c.pointsPerUnit, 1e-4f) << c.what;
    EXPECT_GE(fit.units().x, 719.9f) << c.what;
    EXPECT_GE(fit.units().y, 1279.9f) << c.what;
    const ClipRect v = fit.viewport();
    EXPECT_EQ(v.x, 0) << c.what;
    EXPECT_EQ(v.y, 0) << c.what;
    EXPECT_EQ(v.w, c.output.x) << c.what;
    EXPECT_EQ(v.h, c.output.y) << c.what;
    // The scale is in pixels per unit, not points: 1170 / 720 = 1.625 for the tall phone.
    EXPECT_NEAR(fit.units().x * fit.scale(), static_cast<float>(c.output.x), 0.5f) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenShapeTest,
    ::testing::Values(
        ShapeCase{"the reference window", {720, 1280}, {720, 1280}, {720, 1280}, 1.0f},
        ShapeCase{
            "a big desktop window keeps points as units", {1080, 1920}, {1080, 1920}, {1080, 1920}, 1.0f},
        ShapeCase{"landscape", {1280, 720}, {1280, 720}, {2275.56f, 1280}, 0.5625f},
        ShapeCase{"a tall phone", {1170, 2532}, {390, 844}, {720, 1558.15f}, 0.541667f},
        ShapeCase{"the same phone at another density", {780, 1688}, {390, 844}, {720, 1558.15f}, 0.541667f},
        ShapeCase{"9:21", {1080, 2520}, {360, 840}, {720, 1680}, 0.5f}));

TEST(ScreenFitTest, PointsBeyondTheScreenLieOutsideIt) {
    const ScreenFit fit = ScreenFit::Fit({1280, 720}, {1280, 720});
    EXPECT_TRUE(fit.Inside(fit.WindowPointToReference({100, 360})));
    EXPECT_TRUE(fit.Inside(fit.WindowPointToReference({1279, 719})));
    // 1300 / 0.5625 is about 2311 units, beyond the screen's width of 2275.56.
    EXPECT_FALSE(fit.Inside(fit.WindowPointToReference({1300, 360})));
    EXPECT_FALSE(fit.Inside(fit.WindowPointToReference({640, -5})));
}

TEST(ScreenFitTest, SafeInsetsAreInUnits) {
    const ScreenFit fit = ScreenFit::Fit({1170, 2532}, {390, 844}, {0, 34, 0, 47});
    // 34 points become about 62.8 units and 47 become about 86.8, as a unit is little more than
    // half a point here.
    EXPECT_NEAR(fit.shape().safeInsets.y, 34.0f / 0.541667f, 0.01f);
    EXPECT_NEAR(fit.shape().safeInsets.w, 47.0f / 0.541667f, 0.01f);
}

TEST(ScreenFitTest, AMinimisedWindowStaysFinite) {
    // A scale of zero would turn the division into infinity or NaN, so the fit has to keep a
    // positive scale even with nothing to fit.
    const ScreenFit box = ScreenFit::Fit({0, 0}, {0, 0});
    const glm::vec2 r = box.WindowPointToReference({10, 10});
    EXPECT_TRUE(std::isfinite(r.x) && std::isfinite(r.y));
    EXPECT_GT(box.scale(), 0.0f);
}

TEST(ScreenFitTest, AKnownShapeComesBackAsTheSamePixels) {
    const ScreenFit phone = ScreenFit::Fit({1179, 2556}, {393, 852});
    // Only the shape is handed on, so it has to carry enough to restore both the pixel size and
    // the density, 1179 / 393 = 3.
    const ScreenFit again = ScreenFit::Of(phone.shape());
    EXPECT_EQ(again.outputPixels(), phone.outputPixels());
    EXPECT_NEAR(again.scale(), phone.scale(), 1e-5f);
    EXPECT_NEAR(again.pixelsPerPoint(), 3.0f, 1e-4f);
}

}  // namespace
}  // namespace tk
