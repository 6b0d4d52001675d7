#include <gtest/gtest.h>

#include "app/sdl/OffscreenRenderer.h"
#include "render/DrawList.h"
#include "render/HandBuiltScene.h"
#include "render/PixelProbe.h"
#include "render/ScreenFit.h"
#include "render/WorldRenderer.h"

namespace tk::testing {
namespace {

// Where the view ray through a reference screen point (y up) meets the plane y = height.
glm::vec3 OnPlane(const Camera& camera, glm::vec2 screen, float height) {
    const glm::vec3 near = camera.ScreenToWorldPoint({screen, 0.0f});
    const glm::vec3 far = camera.ScreenToWorldPoint({screen, 1.0f});
    return near + (far - near) * ((height - near.y) / (far.y - near.y));
}

struct EdgeCase {
    const char* what;
    glm::vec2 centre;  // reference screen point under the box's centre
    bool drawn;
    glm::vec2 inside;  // a point just inside the screen, on the box when it is drawn
};

// A 2-unit box projects to some 60 pixels across here: 120 pixels beyond an edge it is wholly off
// screen, centred on an edge it is half on.
const EdgeCase kEdges[] = {
    {"beyond the left edge", {-120, 640}, false, {4, 640}},
    {"beyond the right edge", {840, 640}, false, {716, 640}},
    {"below the bottom edge", {50, -120}, false, {50, 4}},
    {"above the top edge", {50, 1400}, false, {50, 1276}},
    {"across the left edge", {0, 640}, true, {4, 640}},
    {"across the right edge", {720, 640}, true, {716, 640}},
    {"across the bottom edge", {50, 0}, true, {50, 4}},
    {"across the top edge", {50, 1280}, true, {50, 1276}},
};

TEST(WorldCullingTest, AnObjectOffScreenIsSkippedAndOnePartlyOnScreenIsDrawn) {
    HandBuiltScene plain;
    WorldRenderer renderer;
    DrawList list;
    renderer.Draw(plain.world, ScreenFit::Reference(), list, plain.canvas);
    const WorldRenderer::Stats before = renderer.stats();
    OffscreenRenderer target;
    ASSERT_TRUE(target.ok()) << target.error();

    for (const EdgeCase& edge : kEdges) {
        SCOPED_TRACE(edge.what);
        HandBuiltScene scene;
        scene.AddBox("Edge box", OnPlane(*scene.camera, edge.centre, 1.0f), {2, 2, 2}, HandBuiltScene::kBlue);
        list.Clear();
        renderer.Draw(scene.world, ScreenFit::Reference(), list, scene.canvas);
        EXPECT_EQ(renderer.stats().objects, before.objects + 1);
        EXPECT_EQ(renderer.stats().culled, before.culled + (edge.drawn ? 0 : 1));
        if (edge.drawn)
            EXPECT_GT(renderer.stats().faces, before.faces);
        else
            EXPECT_EQ(renderer.stats().faces, before.faces);

        target.RenderFrame(scene.world, nullptr);
        const glm::ivec2 probe = HandBuiltScene::PixelOf(edge.inside);
        const Rgba8 pixel = target.PixelAt(probe.x, probe.y);
        EXPECT_EQ(IsShadeOf(pixel, HandBuiltScene::kBlue), edge.drawn)
            << int(pixel.r) << "," << int(pixel.g) << "," << int(pixel.b);
        EXPECT_EQ(IsShadeOf(pixel, HandBuiltScene::kGround), !edge.drawn);
    }
}

// A wider window shows more of the world beside the same framing: what lies past the reference
// screen's edge is skipped there and drawn on the wider screen; what lies past both is skipped.
TEST(WorldCullingTest, CullingFollowsTheScreensShape) {
    HandBuiltScene scene;
    scene.AddBox("Beside", OnPlane(*scene.camera, {-120, 640}, 1.0f), {2, 2, 2}, HandBuiltScene::kBlue);
    scene.AddBox("Far beyond", OnPlane(*scene.camera, {-900, 640}, 1.0f), {2, 2, 2}, HandBuiltScene::kBlue);
    WorldRenderer renderer;
    DrawList reference, wide;
    renderer.Draw(scene.world, ScreenFit::Reference(), reference, scene.canvas);
    const WorldRenderer::Stats atReference = renderer.stats();
    // 2048 units wide: 664 more on each side of the reference framing.
    renderer.Draw(scene.world, ScreenFit::Fit({1600, 1000}, {1600, 1000}), wide, scene.canvas);
    EXPECT_EQ(renderer.stats().culled + 1, atReference.culled) << "the box beside is drawn, the far one not";
    EXPECT_GT(renderer.stats().faces, atReference.faces);
}

}  // namespace
}  // namespace tk::testing
