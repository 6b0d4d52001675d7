/*
 * Drives a game through GameFixture and judges it by its pixels: Draw renders the world and canvas
 * offscreen, the probes read colours from that last frame, and PressAt presses the point where a
 * button lies. Positions are in reference units with y counted up from the bottom, while pixel
 * rows count down from the top, so both probes flip y. A press shows in the pixels only after
 * another Draw.
 */
#include <gtest/gtest.h>

#include "app/sdl/Input.h"
#include "app/sdl/OffscreenRenderer.h"
#include "content/Palette.h"
#include "core/SaveManager.h"
#include "engine/Camera.h"
#include "engine/ui/RectTransform.h"
#include "render/PixelProbe.h"
#include "scenario/GameFixture.h"

namespace tk::testing {
namespace {

// The map selection and the camera as a player sees and touches them: frames drawn offscreen,
// presses at the points where the buttons are drawn.
class MapsAndCameraPictureTest : public GameFixture {
  protected:
    OffscreenRenderer offscreen;

    void Draw() {
        // A failed ASSERT returns from this helper only, so the calling test carries on.
        ASSERT_TRUE(offscreen.ok()) << offscreen.error();
        offscreen.RenderFrame(game->world(), &game->canvas());
    }
    glm::vec2 CentreOf(const std::string& name) {
        const glm::vec4 r = Ui(name).GetComponent<RectTransform>()->ScreenRect();
        return {r.x + r.z * 0.5f, r.y + r.w * 0.5f};
    }
    Rgba8 PixelAtReference(glm::vec2 p) {
        return offscreen.PixelAt(static_cast<int>(p.x), static_cast<int>(Camera::kScreenHeight - p.y));
    }
    int CountShadesOf(const glm::vec4& rect, Color color) {
        int n = 0;
        // Turns the bottom-left rectangle into rows from the top and samples every second pixel
        // both ways. The rectangle {0, 300, 240, 800} covers rows 180 to 979 and gives 400 x 120 =
        // 48,000 samples.
        for (int y = static_cast<int>(1280 - rect.y - rect.w); y < static_cast<int>(1280 - rect.y); y += 2)
            for (int x = static_cast<int>(rect.x); x < static_cast<int>(rect.x + rect.z); x += 2)
                if (IsShadeOf(offscreen.PixelAt(x, y), color)) ++n;
        return n;
    }
};

TEST_F(MapsAndCameraPictureTest, TheMapButtonOpensThePanelAndAPressOnMapOnesButtonShowsMapOne) {
    // The save has to be in the store before Start for the game to begin from it.
    store.SetString(SaveManager::kPlayerDataKey, "{\"level\":15}");
    Start();
    Run(0.5);
    Draw();
    const glm::vec2 open = CentreOf("mapSelectionButton");
    EXPECT_TRUE(IsShadeOf(PixelAtReference(open + glm::vec2(0, 40)), palette::kButtonPurple))
        << "the button is drawn there";
    const glm::vec2 cardPoint = CentreOf("sceneButton1") + glm::vec2(-200, 0);
    // Read now, because the next Draw replaces the frame this colour comes from.
    const Rgba8 beforeOpen = PixelAtReference(cardPoint);

    ASSERT_TRUE(PressAt(game->canvas(), open));
    EXPECT_TRUE(Shown("mapSelectionPanel"));
    Draw();
    EXPECT_GT(Distance(PixelAtReference(cardPoint), beforeOpen), 60)
        << "the panel's card is drawn over the plaza";

    ASSERT_TRUE(PressAt(game->canvas(), CentreOf("sceneButton1")));
    EXPECT_EQ(game->gameManager().ShownScene(), 1);
    EXPECT_FALSE(Shown("mapSelectionPanel"));
}

TEST_F(MapsAndCameraPictureTest, ALockedMapsButtonDrawnInThePanelTakesNoPress) {
    Start();
    ASSERT_TRUE(PressAt(game->canvas(), CentreOf("mapSelectionButton")));
    Draw();
    // The result of the press is left open; what counts is that scene 0 stays shown and the panel
    // stays open.
    PressAt(game->canvas(), CentreOf("sceneButton2"));
    EXPECT_EQ(game->gameManager().ShownScene(), 0);
    EXPECT_TRUE(Shown("mapSelectionPanel"));
}

TEST_F(MapsAndCameraPictureTest, TheCameraButtonChangesTheDrawnFraming) {
    Start();
    Run(0.5);
    Draw();
    // The left third of the screen between the top bar and the panel: sand and houses on the
    // plaza, the city's edge and the harbour's water from further out.
    const glm::vec4 left{0, 300, 240, 800};
    const int waterNear = CountShadesOf(left, palette::kWater);
    const Rgba8 plaza = PixelAtReference({360, 700});
    ASSERT_TRUE(PressAt(game->canvas(), CentreOf("cameraButton")));
    EXPECT_EQ(TextOf("CamText"), "TOLL CAM");
    Draw();
    const int waterFar = CountShadesOf(left, palette::kWater);
    // 1,000 more is about 2 percent of the 48,000 samples, so a few stray pixels are not enough.
    EXPECT_GT(waterFar, waterNear + 1000) << "the harbour comes into sight";
    EXPECT_GT(Distance(PixelAtReference({360, 700}), plaza), 30) << "the plaza moved off the middle";
    ASSERT_TRUE(PressAt(game->canvas(), CentreOf("cameraButton")));
    Draw();
    // The second press returns to the first framing. No Run comes between the draws, so the counts
    // can be compared exactly.
    EXPECT_EQ(CountShadesOf(left, palette::kWater), waterNear);
}

}  // namespace
}  // namespace tk::testing
