#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/GameObject.h"
#include "engine/StdCompat.h"
#include "engine/World.h"
#include "engine/render/MeshRenderer.h"
#include "world/OverlayStripes.h"

namespace tk {
namespace {

// Two overlays (the scene may point the stripes at another) and four stripes over a road of 48.
struct StripesFixture {
    World world;
    MeshRenderer* overlays[2] = {};
    OverlayStripes* stripes = nullptr;

    StripesFixture() {
        for (MeshRenderer*& overlay : overlays) {
            overlay = world.CreateObject("Tint")->AddComponent<MeshRenderer>();
            overlay->material.color.a = 0.0f;
        }
        GameObject* root = world.CreateObject("Stripes");
        stripes = root->AddComponent<OverlayStripes>();
        stripes->overlay = overlays[0];
        stripes->tile = 12.0f;
        stripes->startX = -20.0f;
        for (int i = 0; i < 4; ++i) {
            GameObject* stripe = world.CreateObject("Stripe", root);
            stripe->transform.SetLocalPosition({-20.0f, 0.01f, 0.5f});
            stripes->stripes.push_back(stripe->AddComponent<MeshRenderer>());
        }
    }
};

// What the stripes show for an overlay's alpha and offset, worked out afresh every frame.
void ExpectStripesShow(const OverlayStripes& stripes, float overlayAlpha, float offset) {
    const float alpha = std::min(1.0f, overlayAlpha * stripes.alphaScale);
    const float span = stripes.tile * static_cast<float>(stripes.stripes.size());
    const float shift = std::fmod(-offset, 1.0f) * stripes.tile;
    for (std::size_t i = 0; i < stripes.stripes.size(); ++i) {
        const MeshRenderer& stripe = *stripes.stripes[i];
        const float x = stripes.startX + std::fmod(static_cast<float>(i) * stripes.tile + shift + span, span);
        const glm::vec3& at = stripe.transform().localPosition();
        EXPECT_EQ(bit_cast<uint32_t>(at.x), bit_cast<uint32_t>(x)) << "stripe " << i;
        EXPECT_EQ(at.y, 0.01f);
        EXPECT_EQ(at.z, 0.5f);
        EXPECT_EQ(bit_cast<uint32_t>(stripe.material.color.a), bit_cast<uint32_t>(alpha)) << "stripe " << i;
    }
}

// Frame after frame the overlay fades, scrolls, stands, scrolls under an unchanged alpha, is set
// to the offset it has, and is swapped for another that has had its offset set as often: the
// stripes always show what the overlay shows now, however little of it changed since the frame
// before.
TEST(OverlayStripesTest, TheStripesFollowEveryChangeOfTheOverlay) {
    struct Frame {
        int overlay;   // which of the two overlays the stripes follow
        float alpha;   // of that overlay
        int writes;    // times its offset is set this frame
        float offset;  // to this
    };
    const Frame frames[] = {
        {0, 0.0f, 0, 0.0f},    // never scrolled: no offset yet
        {0, 0.1f, 1, -0.1f},   // fading in and scrolling
        {0, 0.3f, 1, -0.2f},   //
        {0, 0.5f, 1, -0.3f},   // faded in
        {0, 0.5f, 1, -0.45f},  // scrolling under an unchanged alpha
        {0, 0.5f, 1, -1.7f},   // past a whole tile
        {0, 0.5f, 0, -1.7f},   // standing
        {0, 0.5f, 1, -1.7f},   // set to the offset it has
        {0, 0.2f, 0, -1.7f},   // fading out, standing
        {0, 0.0f, 0, -1.7f},   // gone
        {0, 0.0f, 1, -2.25f},  // scrolled while hidden: seven offsets set so far
        {1, 0.0f, 7, -0.6f},   // another overlay, hidden too, its offset set as often
        {1, 0.0f, 0, -0.6f},   // standing
        {0, 0.0f, 0, -2.25f},  // back to the first, as often set as the other
    };
    StripesFixture scene;
    for (std::size_t f = 0; f < std::size(frames); ++f) {
        SCOPED_TRACE(::testing::Message() << "frame " << f);
        const Frame& frame = frames[f];
        MeshRenderer& overlay = *scene.overlays[frame.overlay];
        scene.stripes->overlay = &overlay;
        overlay.material.color.a = frame.alpha;
        for (int i = 0; i < frame.writes; ++i)
            overlay.material.SetTextureOffset("_BaseMap", {0.0f, frame.offset});
        scene.world.Step(1.0f / 60.0f);
        ExpectStripesShow(*scene.stripes, frame.alpha, frame.offset);
    }
    EXPECT_EQ(scene.overlays[0]->material.TextureOffsetWrites(),
              scene.overlays[1]->material.TextureOffsetWrites());
}

}  // namespace
}  // namespace tk
