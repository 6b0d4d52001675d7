/*
 * Checks how an income label is placed over a gate and announces a payment. Init takes the gate,
 * the amount and the animation speed; the tests then read back the holder's screen position, the
 * text and the animator's triggers. The holder is what moves, while the text and animation sit on
 * the label inside it.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "economy/ProfitUI.h"
#include "engine/Camera.h"
#include "engine/World.h"
#include "engine/ui/Animator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace tk {
namespace {

// A camera looking down +z from the origin, a gate in the world, and a lane's income label
// inside the holder that is placed on the screen.
class ProfitUITest : public ::testing::Test {
  protected:
    ProfitUITest() {
        world.CreateObject("Main Camera")->AddComponent<Camera>();
        gate = world.CreateObject("Toll");
        // In front of the camera and off centre on both axes, so a swapped or ignored axis would
        // show in the screen position.
        gate->transform.SetPosition({2.0f, -3.0f, 10.0f});
        GameObject* canvas = world.CreateObject("Canvas");
        canvas->AddComponent<RectTransform>();
        holder = world.CreateObject("ProfitHolder", canvas);
        holderRect = holder->AddComponent<RectTransform>();
        GameObject* label = world.CreateObject("profitTxt", holder);
        anim = label->AddComponent<Animator>();
        text = label->AddComponent<Text>();
        // Added after the animator and the text, because it looks them up on its own object when
        // it first becomes active.
        profit = label->AddComponent<ProfitUI>();
    }

    World world;
    GameObject* gate = nullptr;
    GameObject* holder = nullptr;
    RectTransform* holderRect = nullptr;
    Animator* anim = nullptr;
    Text* text = nullptr;
    ProfitUI* profit = nullptr;
};

TEST_F(ProfitUITest, FindsItsWidgetsWhenFirstActive) {
    EXPECT_EQ(profit->anim, anim);
    EXPECT_EQ(profit->text, text);
    EXPECT_EQ(profit->offset, glm::vec3(20, 10, 0));
}

TEST_F(ProfitUITest, APaymentShowsItsAmountOverTheGateAndPlaysTheRise) {
    // The amount is slightly above 14 and must be shown without its fraction; the speed comes to
    // 0.53.
    profit->Init(gate, 14.000000059604645, 0.5f + 3 * 0.01f);

    const glm::vec3 gateOnScreen = world.mainCamera->WorldToScreenPoint(gate->transform.position());
    EXPECT_EQ(profit->v3, gateOnScreen + glm::vec3(20, 10, 0));
    EXPECT_FLOAT_EQ(holderRect->ScreenPosition().x, gateOnScreen.x + 20);
    EXPECT_FLOAT_EQ(holderRect->ScreenPosition().y, gateOnScreen.y + 10);
    EXPECT_EQ(text->text, "+14");
    EXPECT_FLOAT_EQ(anim->speed, 0.53f);
    EXPECT_EQ(anim->lastTrigger(), "Play");
    EXPECT_EQ(anim->triggerCount(), 1);
}

TEST_F(ProfitUITest, TheNextPaymentMovesTheSameLabelAndRestartsTheRise) {
    profit->Init(gate, 10, 0.5f);
    GameObject* otherGate = world.CreateObject("Toll");
    otherGate->transform.SetPosition({-4.0f, 1.0f, 10.0f});
    // 1 497 600 is 1.4976 million, which the label rounds to one decimal.
    profit->Init(otherGate, 1497600, 0.5f);
    const glm::vec3 expected =
        world.mainCamera->WorldToScreenPoint(otherGate->transform.position()) + profit->offset;
    EXPECT_EQ(profit->v3, expected);
    EXPECT_EQ(text->text, "+1.5M");
    // The count is what proves the restart, since the last trigger would read "Play" even if the
    // second call had fired nothing.
    EXPECT_EQ(anim->triggerCount(), 2);
}

TEST_F(ProfitUITest, WithoutACameraTheLabelStaysWhereItWasButStillShowsTheAmount) {
    profit->Init(gate, 10, 0.5f);
    const glm::vec2 before = holderRect->ScreenPosition();
    world.mainCamera->SetEnabled(false);
    profit->Init(gate, 20, 0.5f);
    // A null gate is accepted here as well, and its amount still reaches the text.
    profit->Init(nullptr, 30, 0.5f);
    EXPECT_EQ(holderRect->ScreenPosition(), before);
    EXPECT_EQ(text->text, "+30");
}

}  // namespace
}  // namespace tk
