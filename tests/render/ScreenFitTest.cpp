#include <gtest/gtest.h>

#include <cmath>

#include "app/window/Letterbox.h"

namespace tk {
namespace {

struct LetterboxCase {
    const char* what;
    glm::ivec2 output;  // renderer pixels
    glm::ivec2 window;  // window points
    glm::vec2 point;    // a window point (top-left origin, y down)
    glm::vec2 reference;
};

class LetterboxTest : public ::testing::TestWithParam<LetterboxCase> {};

TEST_P(LetterboxTest, WindowPointsMapBackToReferencePoints) {
    const LetterboxCase& c = GetParam();
    const Letterbox box = Letterbox::Fit(c.output, c.window);
    const glm::vec2 r = box.WindowPointToReference(c.point);
    EXPECT_NEAR(r.x, c.reference.x, 0.01f) << c.what;
    EXPECT_NEAR(r.y, c.reference.y, 0.01f) << c.what;
    // And back again, in pixels.
    const glm::vec2 p = box.ReferenceToPixel(c.reference) / box.pixelsPerPoint();
    EXPECT_NEAR(p.x, c.point.x, 0.01f) << c.what;
    EXPECT_NEAR(p.y, c.point.y, 0.01f) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Windows, LetterboxTest,
    ::testing::Values(
        LetterboxCase{"reference size, top left", {720, 1280}, {720, 1280}, {0, 0}, {0, 1280}},
        LetterboxCase{"reference size, bottom right", {720, 1280}, {720, 1280}, {720, 1280}, {720, 0}},
        LetterboxCase{"default window, centre", {450, 800}, {450, 800}, {225, 400}, {360, 640}},
        LetterboxCase{"default window, bottom left", {450, 800}, {450, 800}, {0, 800}, {0, 0}},
        LetterboxCase{"landscape: bars left and right", {1280, 720}, {1280, 720}, {437.5f, 0}, {0, 1280}},
        LetterboxCase{"landscape, centre", {1280, 720}, {1280, 720}, {640, 360}, {360, 640}},
        LetterboxCase{"tall: bars above and below", {720, 1600}, {720, 1600}, {360, 160}, {360, 1280}},
        LetterboxCase{"high density: 2 pixels a point", {900, 1600}, {450, 800}, {225, 400}, {360, 640}},
        LetterboxCase{"high density, corner", {900, 1600}, {450, 800}, {450, 0}, {720, 1280}}));

TEST(LetterboxBarsTest, PointsOnTheBarsLieOutsideTheReferenceScreen) {
    const Letterbox box = Letterbox::Fit({1280, 720}, {1280, 720});
    EXPECT_FALSE(Letterbox::InsideReference(box.WindowPointToReference({100, 360})));
    EXPECT_TRUE(Letterbox::InsideReference(box.WindowPointToReference({640, 360})));
    const ClipRect v = box.viewport();
    EXPECT_EQ(v.x, 438);
    EXPECT_EQ(v.w, 405);
    EXPECT_EQ(v.h, 720);
}

TEST(LetterboxBarsTest, AMinimisedWindowStaysFinite) {
    const Letterbox box = Letterbox::Fit({0, 0}, {0, 0});
    const glm::vec2 r = box.WindowPointToReference({10, 10});
    EXPECT_TRUE(std::isfinite(r.x) && std::isfinite(r.y));
    EXPECT_GT(box.scale(), 0.0f);
}

}  // namespace
}  // namespace tk
