/*
 * Counts heap allocations over 60 frames of a lane filled with 26 cars while the gate's arm is
 * rising. The lane is built, filled and its raise started before the count begins, so only steady
 * running is measured.
 */
#include <gtest/gtest.h>

#include "TrafficLane.h"
#include "engine/ui/Slider.h"
#include "support/AllocationCounter.h"
#include "traffic/TollSliderLaneUI.h"

namespace tk::traffic_test {
namespace {

class TrafficFrameAllocation : public TrafficLaneTest {
  protected:
    static long AllocationsWhile(const std::function<void()>& work) {
        return tk::testing::AllocationsWhile(work);
    }
};

TEST_F(TrafficFrameAllocation, AFullLaneStepsWithoutTouchingTheHeap) {
    // A negative count means that allocations cannot be counted here, so a zero below would prove
    // nothing.
    if (AllocationsWhile([] {}) < 0) GTEST_SKIP() << "operator new is replaced elsewhere";

    GameObject* element = world.CreateObject("TollSlider");
    element->AddComponent<Slider>();
    lane.manager->_tollSlider = element->AddComponent<TollSliderLaneUI>();
    InitLane();
    cars().SetCarSpawnRate(0.1f);  // the lane fills up long before its first car reaches the gate
    ASSERT_TRUE(StepUntil([&] { return TollCar() && TollCar()->AtTheToll(); }, 10.0f));
    ASSERT_EQ(ActiveCount(), 26u);
    Step(10);  // the raise and its bar have started
    ASSERT_TRUE(gate().CurrentTween().IsPlaying());
    ASSERT_TRUE(element->activeSelf());

    const long counted = AllocationsWhile([&] {
        for (int i = 0; i < 60; ++i) world.Step(kFrame);
    });
    EXPECT_EQ(counted, 0) << "heap allocations in 60 frames of a full lane";
    // The car still standing shows that the whole count fell within one raise, with no release in
    // it.
    EXPECT_TRUE(TollCar()->AtTheToll());
}

}  // namespace
}  // namespace tk::traffic_test
