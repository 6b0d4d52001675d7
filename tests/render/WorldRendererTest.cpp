/*
 * Draws a small hand-built scene and checks the result at three levels. The picture tests alter
 * the scene, render a frame offscreen and read the pixel where a world point projects, so a render
 * has to come before the reads that depend on it. The renderer tests look at no pixels and check
 * the draw statistics and the draw list instead. The screenshot tests save a PNG, load it back and
 * probe the decoded image.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <memory>
#include <string>

#include "app/sdl/OffscreenRenderer.h"
#include "app/sdl/Screenshot.h"
#include "platform/ScratchDirectory.h"
#include "render/DrawList.h"
#include "render/HandBuiltScene.h"
#include "render/PixelProbe.h"
#include "render/ScreenFit.h"
#include "render/WorldRenderer.h"

namespace tk::testing {
namespace {

class WorldPictureTest : public ::testing::Test {
  protected:
    HandBuiltScene scene;
    OffscreenRenderer target;

    // A fatal failure in SetUp makes the test body not run, so no test samples a target that
    // failed to start.
    void SetUp() override { ASSERT_TRUE(target.ok()) << target.error(); }
    Rgba8 At(glm::ivec2 p) const { return target.PixelAt(p.x, p.y); }
    // Renders anew on each call, so a change made to the scene between two calls shows in the
    // second pixel.
    Rgba8 Render(glm::vec3 worldPoint) {
        target.RenderFrame(scene.world, scene.canvas);
        return At(scene.PixelOf(worldPoint));
    }
};

TEST_F(WorldPictureTest, BoxesShowTheirColourWhereTheCameraProjectsThem) {
    struct Probe {
        const char* what;
        glm::vec3 point;
        Color expected;
    };
    const Probe probes[] = {
        {"red box top", {0, 2, 0}, HandBuiltScene::kRed},
        {"blue box top", {0, 2, -7}, HandBuiltScene::kBlue},
        {"ground between them", {0, 0, -3.5f}, HandBuiltScene::kGround},
        {"box up the road", {12, 2, 0}, HandBuiltScene::kOrange},
    };
    target.RenderFrame(scene.world, scene.canvas);
    for (const Probe& probe : probes) {
        const Rgba8 pixel = At(scene.PixelOf(probe.point));
        EXPECT_TRUE(IsShadeOf(pixel, probe.expected))
            << probe.what << ": " << int(pixel.r) << "," << int(pixel.g) << "," << int(pixel.b);
    }
}

TEST_F(WorldPictureTest, TopsAreLitBrighterThanTheSideFacingTheCamera) {
    target.RenderFrame(scene.world, scene.canvas);
    const Rgba8 top = At(scene.PixelOf(glm::vec3(0, 2, 0)));
    const Rgba8 side = At(scene.PixelOf(glm::vec3(-2, 1, 0)));  // the face toward the camera
    EXPECT_TRUE(IsShadeOf(side, HandBuiltScene::kRed));
    // Both pixels are shades of red, so brightness is what tells the faces apart; a lead of 30 or
    // less fails.
    EXPECT_GT(Brightness(top), Brightness(side) + 30);
}

// The near box spans x 5 to 7 and is 6 high; the far one starts at x 11. The probe at x 6.9, y 6
// lies on the near top, 0.1 short of its far edge.
TEST_F(WorldPictureTest, NearerBoxCoversTheOneBehindWhateverTheCreationOrder) {
    // Made near first: painting in creation order would put the far one on top.
    scene.AddBox("Near", {6, 3, 7}, {2, 6, 2}, HandBuiltScene::kBlue);
    scene.AddBox("Far", {12, 3, 7}, {2, 6, 2}, HandBuiltScene::kOrange);
    // The far edge of the near box's top hides the bottom of the far box's face.
    const Rgba8 pixel = Render({6.9f, 6, 7});
    EXPECT_TRUE(IsShadeOf(pixel, HandBuiltScene::kBlue))
        << int(pixel.r) << "," << int(pixel.g) << "," << int(pixel.b);
}

// Covers two separate switches: the mesh's own flag for red, the whole object's active state for
// blue. With both gone, the same two pixels show ground.
TEST_F(WorldPictureTest, HiddenMeshesAndInactiveObjectsAreNotDrawn) {
    scene.redBox->visible = false;
    MeshRenderer* blue = scene.world.Find("Blue")->GetComponent<MeshRenderer>();
    blue->gameObject().SetActive(false);
    target.RenderFrame(scene.world, scene.canvas);
    EXPECT_TRUE(IsShadeOf(At(scene.PixelOf(glm::vec3(0, 2, 0))), HandBuiltScene::kGround));
    EXPECT_TRUE(IsShadeOf(At(scene.PixelOf(glm::vec3(0, 2, -7))), HandBuiltScene::kGround));
}

TEST_F(WorldPictureTest, GlowBrightensAMesh) {
    const Rgba8 plain = Render({0, 2, 0});
    scene.redBox->glow = 0.6f;
    const Rgba8 glowing = Render({0, 2, 0});
    EXPECT_GT(Brightness(glowing), Brightness(plain) + 40);
}

TEST(WorldRendererTest, BackFacesAreCulledAndOffScreenObjectsSkipped) {
    HandBuiltScene scene;
    scene.AddBox("Far away", {5000, 0, 0}, {1, 1, 1}, HandBuiltScene::kBlue);
    WorldRenderer renderer;
    DrawList list;
    renderer.Draw(scene.world, ScreenFit::Reference(), list, scene.canvas);
    // Three boxes and the ground: seen straight down the road, a box shows its top and its back only.
    EXPECT_EQ(renderer.stats().faces, 4 * 2);
    // The box at x 5000 is the one culled, and it adds nothing to the eight faces counted above.
    EXPECT_EQ(renderer.stats().culled, 1);
    EXPECT_EQ(list.commands().size(), 1u) << "the whole world is one geometry call";
}

TEST(WorldRendererTest, NoCameraDrawsNoWorld) {
    HandBuiltScene scene;
    scene.camera->gameObject().SetActive(false);
    WorldRenderer renderer;
    DrawList list;
    renderer.Draw(scene.world, ScreenFit::Reference(), list);
    EXPECT_TRUE(list.vertices().empty());
}

TEST(ScreenshotTest, WritesAReferenceSizedPngOfTheWorldAndTheInterface) {
    HandBuiltScene scene;
    testing_support::ScratchDirectory dir;
    const std::string file = (dir.Path() / "shot.png").string();
    std::string error;
    ASSERT_TRUE(SaveScreenshot(scene.world, scene.canvas, file, &error)) << error;

    SDL_Surface* loaded = IMG_Load(file.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // RGBA32 puts the bytes in r, g, b, a order on any platform, which pixelAt relies on. The
    // conversion makes a new surface, so the loaded one is freed separately, before an assertion
    // can leave the test.
    const std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> owned(
        SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
    SDL_FreeSurface(loaded);
    SDL_Surface* picture = owned.get();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->w, 720);
    EXPECT_EQ(picture->h, 1280);
    auto pixelAt = [picture](int x, int y) {
        // Rows are pitch bytes apart, which may exceed width times 4. With a pitch of 2880, pixel
        // (10, 2) starts at byte 5760 + 40 = 5800.
        const auto* p = static_cast<const uint8_t*>(picture->pixels) + y * picture->pitch + x * 4;
        return Rgba8{p[0], p[1], p[2], p[3]};
    };
    const glm::ivec2 box = scene.PixelOf(glm::vec3(0, 2, 0));
    EXPECT_TRUE(IsShadeOf(pixelAt(box.x, box.y), HandBuiltScene::kRed));
    const glm::vec4 labelRect = scene.label->gameObject().GetComponent<RectTransform>()->ScreenRect();
    EXPECT_GT(CountDiffering(pixelAt, labelRect, ToRgba8(HandBuiltScene::kPanel)), 300)
        << "the label's letters";
}

TEST(ScreenshotTest, AnUnwritableFileIsAnErrorNotACrash) {
    HandBuiltScene scene;
    std::string error;
    EXPECT_FALSE(SaveScreenshot(scene.world, scene.canvas, "/nonexistent-dir/shot.png", &error));
    // The message has to contain the path, not merely be non-empty.
    EXPECT_NE(error.find("/nonexistent-dir/shot.png"), std::string::npos) << error;
}

}  // namespace
}  // namespace tk::testing
