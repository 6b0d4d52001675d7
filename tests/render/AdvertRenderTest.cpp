/*
 * Renders the running game into an offscreen picture and checks that what is drawn agrees with
 * what a press hits. Each test brings the game to a state by running it for some time, renders the
 * world and the canvas together, reads pixels, and then presses the same canvas at a place worked
 * out from the control's own rectangle. Canvas and camera points count y from the bottom and the
 * picture counts rows from the top, so a y becomes row 1280 - y.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/sdl/Input.h"
#include "app/sdl/OffscreenRenderer.h"
#include "boosters/BoosterFixture.h"
#include "content/Palette.h"
#include "economy/BonusMultipliers.h"
#include "engine/Camera.h"
#include "engine/Transform.h"
#include "engine/ui/RectTransform.h"
#include "render/PixelProbe.h"
#include "world/ShipMovement.h"

namespace tk::testing {
namespace {

class AdvertRenderTest : public BoosterFixture {
  protected:
    glm::vec2 CentreOf(const std::string& name) {
        // The rectangle is a corner followed by width and height, so x = 100 with a width of 40
        // gives a centre of 120.
        const glm::vec4 r = Ui(name).GetComponent<RectTransform>()->ScreenRect();
        return {r.x + r.z * 0.5f, r.y + r.w * 0.5f};
    }
    // Set TK_SHOTS_DIR to keep the pictures (the README's come from here).
    void Keep(const OffscreenRenderer& picture, const std::string& name) {
        // Without the variable nothing is written and the test's result does not depend on it.
        if (const char* dir = std::getenv("TK_SHOTS_DIR")) {
            std::string error;
            EXPECT_TRUE(picture.SavePng(std::string(dir) + "/" + name, &error)) << error;
        }
    }
};

TEST_F(AdvertRenderTest, AnOfferIsPressedWhereItIsDrawnAndItsAdvertCoversTheScreenUntilClosed) {
    adverts.autoEnd.reset();  // the window's adverts wait for the player
    StartListening();
    Run(2);
    Offer("speedBoosterOffer").ShowBooster();
    Run(1);
    OffscreenRenderer offscreen;
    ASSERT_TRUE(offscreen.ok()) << offscreen.error();
    offscreen.RenderFrame(game->world(), &game->canvas());
    const glm::vec2 offer = CentreOf("speedBoosterOffer");
    // Probes beside the centre, 30 to the right and 50 rows further up: an offer centred at (360,
    // 400) is read at pixel (390, 830).
    EXPECT_TRUE(
        IsShadeOf(offscreen.PixelAt(static_cast<int>(offer.x) + 30, 1280 - static_cast<int>(offer.y) - 50),
                  palette::kButtonBlue))
        << "the offer is drawn where it is pressed";
    ASSERT_TRUE(PressAt(game->canvas(), offer));
    ASSERT_TRUE(Adverts().Showing());
    Run(1);

    offscreen.RenderFrame(game->world(), &game->canvas());
    Keep(offscreen, "advert.png");
    // The card's backdrop at every corner and along the edges: nothing of the game shows through.
    const Rgba8 backdrop = ToRgba8(Color::FromHex(0x101522));
    // Nine rows (10 to 1210) by three columns make 27 points. Only (714, 10) falls on the close
    // button, which leaves 26.
    int covered = 0, probes = 0;
    for (int y = 10; y < 1280; y += 150)
        for (int x : {5, 360, 714}) {
            if (y < 140 && x > 600) continue;  // the close button
            ++probes;
            if (Distance(offscreen.PixelAt(x, y), backdrop) < 20) ++covered;
        }
    // Up to four points may differ from the backdrop, so 22 of the 26 have to match.
    EXPECT_GE(covered, probes - 4) << covered << " of " << probes;

    // Every touch is taken: the tap button under the card does nothing.
    PressAt(game->canvas(), CentreOf("clickerButton"));
    EXPECT_FLOAT_EQ(BonusMultipliers::finalMultiplier, 1.0f);
    // Long enough for the advert to count as watched. The next test closes after 2 and gets
    // nothing.
    Run(4.5);
    ASSERT_TRUE(PressAt(game->canvas(), CentreOf("advertCloseButton")));
    EXPECT_FALSE(Adverts().Showing());
    EXPECT_EQ(events.started, std::vector<BoosterType>{BoosterType::Speed2X});
    EXPECT_TRUE(Shown("boosterPopUp"));
}

TEST_F(AdvertRenderTest, ClosedBeforeItsCountdownTheAdvertIsSkipped) {
    adverts.autoEnd.reset();
    StartListening();
    Run(2);
    ASSERT_TRUE(PressAt(game->canvas(), CentreOf("doubleMoneyButton")));
    // Still inside the countdown: the close button already works, but closing now earns no reward.
    Run(2);
    ASSERT_TRUE(PressAt(game->canvas(), CentreOf("advertCloseButton")));
    EXPECT_FALSE(Adverts().Showing());
    EXPECT_TRUE(events.started.empty());
    EXPECT_FLOAT_EQ(BonusMultipliers::finalMoneyMultiplier, 1.0f);
}

// The harbour as a city framing would show it: the docked ship with its button over it.
TEST_F(AdvertRenderTest, TheDockedShipIsDrawnWithItsButtonOverIt) {
    StartListening();
    Map(0).unlockedLaneCount = 2;
    // Gives the ship time to arrive, and the next check makes sure that it has docked before the
    // camera is aimed at it.
    Run(41);
    ShipMovement* ship = game->world().FindObjectOfType<ShipMovement>(true);
    ASSERT_EQ(ship->GetState(), ShipMovement::State::Docked);
    Camera* camera = game->world().mainCamera;
    const glm::vec3 dock = ship->transform().position();
    // Moves the camera back from the dock along its own viewing direction, which puts the dock in
    // the middle of the picture whatever the camera's angle. The distance does not change the
    // scale in an orthographic view; orthographicSize does.
    camera->transform().SetLocalPosition(dock -
                                         camera->transform().localRotation() * glm::vec3(0, 0, 1) * 400.0f);
    camera->orthographicSize = 40.0f;
    // Lets the game step with the moved camera before the picture is taken and the button's place
    // is read.
    Run(0.1);
    OffscreenRenderer offscreen;
    ASSERT_TRUE(offscreen.ok()) << offscreen.error();
    offscreen.RenderFrame(game->world(), &game->canvas());
    Keep(offscreen, "ship.png");
    // Aims one unit above the dock point, so the probe lands on the ship rather than at its
    // waterline.
    const glm::vec3 hull = camera->WorldToScreenPoint(dock + glm::vec3(0, 1.0f, 0));
    EXPECT_GT(Distance(offscreen.PixelAt(static_cast<int>(hull.x), 1280 - static_cast<int>(hull.y)),
                       ToRgba8(palette::kWater)),
              60)
        << "the hull, not the water";
    ASSERT_TRUE(Shown("shipBonusMoneyButton"));
    ASSERT_TRUE(PressAt(game->canvas(), CentreOf("shipBonusMoneyButton")));
    EXPECT_TRUE(Shown("shipBonusPopUp"));
    Run(0.1);
    offscreen.RenderFrame(game->world(), &game->canvas());
    Keep(offscreen, "bonus.png");
}

}  // namespace
}  // namespace tk::testing
