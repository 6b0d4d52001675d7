#include <gtest/gtest.h>

#include <algorithm>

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

    // Frames of at most 1/100 s, as many as the time takes.
    void Step(float seconds) {
        for (; seconds > 1e-6f; seconds -= 0.01f) world.Step(std::min(seconds, 0.01f));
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

// Clip time runs at the animator's speed: at 0.5, a second of game time is half a second of rise.
TEST_F(ProfitUITest, APaymentEarlyInARiseIsAddedIntoTheAmountOnShowWithoutRestartingIt) {
    profit->Init(gate, 10, 0.5f);
    const glm::vec2 placed = holderRect->ScreenPosition();
    Step(0.8f);  // 0.4 s of clip time: still low on its way up
    GameObject* otherGate = world.CreateObject("Toll");
    otherGate->transform.SetPosition({-4.0f, 1.0f, 10.0f});
    profit->Init(otherGate, 1497590, 0.6f);
    EXPECT_EQ(text->text, "+1.5M");
    EXPECT_DOUBLE_EQ(profit->ShownAmount(), 1497600);
    EXPECT_EQ(anim->triggerCount(), 1) << "the rise goes on";
    EXPECT_NEAR(anim->clipTime(), 0.4f, 1e-4f);
    EXPECT_EQ(holderRect->ScreenPosition(), placed);
    EXPECT_FLOAT_EQ(anim->speed, 0.5f);
}

TEST_F(ProfitUITest, PaymentsLateInARiseWaitForItToEndAndThenRiseTogether) {
    profit->Init(gate, 10, 0.5f);
    Step(1.2f);  // 0.6 s of clip time: high up and fading
    profit->Init(gate, 20, 0.6f);
    profit->Init(gate, 12, 0.6f);
    EXPECT_EQ(text->text, "+10") << "the amount on show is not changed so late";
    EXPECT_DOUBLE_EQ(profit->WaitingAmount(), 32);
    EXPECT_EQ(anim->triggerCount(), 1);

    // The first rise is drawn up to 1.2 s of clip time, 2.4 s of game time at this speed.
    Step(1.2f - 1e-3f);
    EXPECT_EQ(anim->triggerCount(), 1);
    Step(2e-3f);
    EXPECT_EQ(anim->triggerCount(), 2);
    EXPECT_EQ(text->text, "+32");
    EXPECT_DOUBLE_EQ(profit->WaitingAmount(), 0);
    EXPECT_FLOAT_EQ(anim->speed, 0.6f);
    EXPECT_TRUE(profit->IsRising());
}

TEST_F(ProfitUITest, ALabelWithNothingMoreToShowIsHiddenOnceItsRiseIsOver) {
    profit->Init(gate, 10, 1.0f);
    EXPECT_TRUE(profit->gameObject().activeSelf());
    Step(1.19f);
    EXPECT_TRUE(profit->gameObject().activeSelf());
    Step(0.02f);
    EXPECT_FALSE(profit->gameObject().activeSelf());

    // The next payment rises afresh from its gate.
    profit->Init(gate, 7, 1.0f);
    EXPECT_TRUE(profit->IsRising());
    EXPECT_EQ(anim->clipTime(), 0.0f);
    EXPECT_EQ(text->text, "+7");
}

TEST_F(ProfitUITest, ClearHidesTheLabelAtOnceAndDropsWhatWaited) {
    profit->Init(gate, 10, 1.0f);
    Step(0.8f);
    profit->Init(gate, 5, 1.0f);
    profit->Clear();
    EXPECT_FALSE(profit->gameObject().activeSelf());
    EXPECT_DOUBLE_EQ(profit->WaitingAmount(), 0);
    Step(2.0f);
    EXPECT_FALSE(profit->gameObject().activeSelf()) << "nothing rises after the clear";
    profit->Init(gate, 3, 1.0f);
    EXPECT_EQ(text->text, "+3");
    EXPECT_EQ(anim->clipTime(), 0.0f);
}

TEST_F(ProfitUITest, WithoutACameraTheLabelStaysWhereItWasButStillShowsTheAmount) {
    // Each payment after the one before has risen, so that each places the label afresh.
    profit->Init(gate, 10, 1.0f);
    const glm::vec2 before = holderRect->ScreenPosition();
    world.mainCamera->SetEnabled(false);
    Step(1.5f);
    profit->Init(gate, 20, 1.0f);
    EXPECT_EQ(holderRect->ScreenPosition(), before);
    EXPECT_EQ(text->text, "+20");
    Step(1.5f);
    profit->Init(nullptr, 30, 1.0f);
    EXPECT_EQ(holderRect->ScreenPosition(), before);
    EXPECT_EQ(text->text, "+30");
}

}  // namespace
}  // namespace tk
