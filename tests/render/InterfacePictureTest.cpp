/*
 * Renders the small hand-built scene off screen and judges the interface by its pixels: letters,
 * greyed buttons, an animated label and a half-full bar. Tests change the scene, render it, then
 * read colours back through At or count them with LabelPixels. At reads the last rendered frame,
 * so RenderFrame has to come first.
 */
#include <gtest/gtest.h>

#include "app/sdl/OffscreenRenderer.h"
#include "engine/ui/Animator.h"
#include "render/HandBuiltScene.h"
#include "render/PixelProbe.h"

namespace tk::testing {
namespace {

class InterfacePictureTest : public ::testing::Test {
  protected:
    HandBuiltScene scene;
    OffscreenRenderer target;

    // A failed ASSERT here keeps the test body from running without a working renderer.
    void SetUp() override { ASSERT_TRUE(target.ok()) << target.error(); }
    Rgba8 At(glm::vec2 reference) const {
        const glm::ivec2 p = HandBuiltScene::PixelOf(reference);
        return target.PixelAt(p.x, p.y);
    }
    // Renders afresh on each call, then counts the pixels in the label's rectangle that differ
    // from the panel behind it. The label (360 × 80) lies inside the panel (400 × 100), so without
    // letters the count is 0.
    int LabelPixels() {
        target.RenderFrame(scene.world, scene.canvas);
        const glm::vec4 r = scene.label->gameObject().GetComponent<RectTransform>()->ScreenRect();
        return CountDiffering([this](int x, int y) { return target.PixelAt(x, y); }, r,
                              ToRgba8(HandBuiltScene::kPanel));
    }
};

TEST_F(InterfacePictureTest, TheLabelsLettersAreDrawnAndNothingWithoutText) {
    EXPECT_GT(LabelPixels(), 300);
    scene.label->text = "";
    EXPECT_EQ(LabelPixels(), 0);
}

TEST_F(InterfacePictureTest, AButtonThatCannotBePressedIsGreyedOut) {
    target.RenderFrame(scene.world, scene.canvas);
    // Both buttons are built with the same orange, so only `interactable` can account for the
    // difference.
    const Rgba8 usable = At(HandBuiltScene::Centre(scene.usable->gameObject()));
    const Rgba8 unusable = At(HandBuiltScene::Centre(scene.unusable->gameObject()));
    EXPECT_TRUE(IsShadeOf(usable, HandBuiltScene::kOrange));
    EXPECT_LT(Saturation(unusable), 60);
    EXPECT_GT(Saturation(usable), 150);
}

TEST_F(InterfacePictureTest, TheRiseClipShowsTheLabelOnlyWhileItPlays) {
    auto* animator = scene.label->gameObject().AddComponent<Animator>();
    animator->clip = "rise";
    EXPECT_EQ(LabelPixels(), 0) << "not shown before its first trigger";
    animator->SetTrigger("Play");
    scene.world.Step(0.05f);
    EXPECT_GT(LabelPixels(), 100);
    // 80 steps of 1/60 add about 1.33 seconds to the 0.05 already played.
    for (int i = 0; i < 80; ++i) scene.world.Step(1.0f / 60);
    EXPECT_EQ(LabelPixels(), 0) << "gone once the clip is over";
}

TEST_F(InterfacePictureTest, ASliderFillsUpToItsValue) {
    const glm::vec4 r = scene.world.Find("progress")->GetComponent<RectTransform>()->ScreenRect();
    target.RenderFrame(scene.world, scene.canvas);
    // Below the sheen on the fill's upper half.
    const Rgba8 fill = At({r.x + r.z * 0.25f, r.y + r.w * 0.3f});
    // The bar is set to 0.5, so a quarter of the way along is filled and three quarters is not.
    const Rgba8 empty = At({r.x + r.z * 0.75f, r.y + r.w * 0.3f});
    EXPECT_LT(Distance(fill, ToRgba8(Color::FromHex(0x4CD964))), 60);
    EXPECT_GT(Distance(empty, ToRgba8(Color::FromHex(0x4CD964))), 100);
}

}  // namespace
}  // namespace tk::testing
