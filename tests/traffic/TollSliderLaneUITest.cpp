/*
 * Checks when the gate's progress bar is shown, hidden and placed on the screen. Init and a lane
 * purchase each start a placement a tenth of a second later, while a value update shows the bar
 * and restarts a countdown of a fifth of a second to hiding it. The updates come from the gate's
 * raise or directly from a test, and an update also drops a placement still pending.
 */
#include <gtest/gtest.h>

#include <vector>

#include "TrafficLane.h"
#include "engine/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "traffic/TollSliderLaneUI.h"

namespace tk::traffic_test {
namespace {

void MoveZ(GameObject& o, float z) {
    const glm::vec3 p = o.transform.localPosition();
    o.transform.SetLocalPosition({p.x, p.y, z});
}

// The fixture's lane with a camera and the gate's progress bar on a canvas.
class TrafficSlider : public TrafficLaneTest {
  protected:
    TrafficSlider() {
        GameObject* cam = world.CreateObject("Main Camera");
        cam->transform.SetLocalPosition({50.0f, 10.0f, -40.0f});
        camera = cam->AddComponent<Camera>();
        GameObject* canvas = world.CreateObject("Canvas");
        element = world.CreateObject("TollSlider", canvas);
        // The element sleeps while its parts are added, so the bar component first wakes with the
        // slider beside it and the stray reference set, and then takes its own.
        element->SetActive(false);
        rect = element->AddComponent<RectTransform>();
        slider = element->AddComponent<Slider>();
        ui = element->AddComponent<TollSliderLaneUI>();
        ui->_slider = &stray;  // the editor's reference, replaced by the element's own bar
        element->SetActive(true);
        lane.manager->_tollSlider = ui;
    }

    glm::vec2 ExpectedPlace() const {
        // The gate stands at x 62 (the stop point at 60 plus 2), so for an unmoved lane the point
        // is (66, 6, -2); the conversion to two components drops the depth.
        return glm::vec2(
            camera->WorldToScreenPoint(lane.gateObject->transform.position() + glm::vec3(4, 6, -2)));
    }
    bool Shown() const { return element->activeSelf(); }

    Camera* camera = nullptr;
    GameObject* element = nullptr;
    RectTransform* rect = nullptr;
    Slider* slider = nullptr;
    Slider stray;
    TollSliderLaneUI* ui = nullptr;
};

TEST_F(TrafficSlider, TakesItsOwnBarIsHiddenByInitAndPlacedOverTheGateATenthLater) {
    EXPECT_EQ(ui->_slider, slider);
    InitLane();
    EXPECT_FALSE(Shown());
    EXPECT_EQ(ui->SliderValue(), 0.0f);
    EXPECT_EQ(ui->Caller(), lane.gateObject);
    StepSeconds(0.05f);
    EXPECT_NE(rect->ScreenPosition(), ExpectedPlace());
    StepSeconds(0.1f);
    EXPECT_EQ(rect->ScreenPosition(), ExpectedPlace()) << "placed while hidden";
}

TEST_F(TrafficSlider, EveryUpdateShowsTheValueAndPushesTheHideAFifthOfASecondFurther) {
    InitLane();
    ui->UpdateUI(0.3f);
    EXPECT_TRUE(Shown());
    EXPECT_FLOAT_EQ(slider->value(), 0.3f);
    StepSeconds(0.15f);
    ui->UpdateUI(0.6f);
    StepSeconds(0.15f);
    EXPECT_TRUE(Shown()) << "0.3 s after the first update, 0.15 s after the last";
    EXPECT_FLOAT_EQ(ui->SliderValue(), 0.6f);
    // These 5 frames follow the 9 above, which makes 14 frames or about 0.23 s since the last
    // update, just past the 0.2 s limit.
    StepSeconds(0.05f + 2 * kFrame);
    EXPECT_FALSE(Shown());
}

TEST_F(TrafficSlider, FollowsARaiseAndHidesShortlyAfterTheArmIsUp) {
    InitLane();
    cars().SetCarSpeed(1.0f);
    gate().SetTollSpeed(0.5f);  // a raise of about a second
    ASSERT_TRUE(StepUntil([&] { return TollCar() && TollCar()->AtTheToll(); }, 5.0f));
    EXPECT_EQ(rect->ScreenPosition(), ExpectedPlace()) << "placed as the raise starts";
    Car* standing = TollCar();
    // Starts below the bar's range, so the first comparison holds even for a value of 0.
    float last = -1.0f;
    while (!standing->IsTollPassed()) {
        Step();
        ASSERT_TRUE(Shown());
        ASSERT_GE(slider->value(), last) << "the bar only fills";
        last = slider->value();
    }
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    StepSeconds(0.15f);
    EXPECT_TRUE(Shown());
    StepSeconds(0.05f + 2 * kFrame);
    EXPECT_FALSE(Shown()) << "0.2 s after the last update";
}

TEST_F(TrafficSlider, ShortRaisesAndTheHeldOpenGateShowNoBar) {
    struct Case {
        float tollSpeed;
        bool gateBonus;
    };
    InitLane();
    cars().SetCarSpeed(2.0f);
    cars().SetCarSpawnRate(1.0f);
    // A toll speed of 0.09 gives a raise of at most 0.18 s; the second case relies on the gate
    // bonus alone, since a toll speed of 5 would otherwise mean a long raise.
    for (const Case& c : std::vector<Case>{{0.09f, false}, {5.0f, true}}) {
        gate().SetTollSpeed(c.tollSpeed);
        BonusMultipliers::isGateBonusActive = c.gateBonus;
        int served = 0;
        for (int frame = 0; frame < 60 * 10; ++frame) {
            // Taken before the step, since after a release the lane may already name the next car.
            Car* before = TollCar();
            Step();
            if (before && before->IsTollPassed()) ++served;
            ASSERT_FALSE(Shown()) << "toll speed " << c.tollSpeed;
        }
        EXPECT_GT(served, 3) << "toll speed " << c.tollSpeed;
    }
}

TEST_F(TrafficSlider, ABoughtLaneReplacesAVisibleBarUnlessAnUpdateComesFirst) {
    InitLane();
    StepSeconds(0.2f);
    ui->UpdateUI(0.5f);
    MoveZ(*lane.root, -6.4f);  // the lanes move for the new count
    EventManager::UpgradeBought(UpgradeType::Lane);
    StepSeconds(0.1f + kFrame);
    EXPECT_EQ(rect->ScreenPosition(), ExpectedPlace());

    MoveZ(*lane.root, -12.8f);
    // The place is recorded after the lane has moved but before the purchase, so a placement that
    // went ahead would show as a difference.
    const glm::vec2 before = rect->ScreenPosition();
    EventManager::UpgradeBought(UpgradeType::Lane);
    ui->UpdateUI(0.6f);  // cancels the pending placement
    StepSeconds(0.15f);
    EXPECT_EQ(rect->ScreenPosition(), before);
    EventManager::UpgradeBought(UpgradeType::Money);
    StepSeconds(0.15f);
    EXPECT_EQ(rect->ScreenPosition(), before) << "only a lane purchase moves it";
}

}  // namespace
}  // namespace tk::traffic_test
