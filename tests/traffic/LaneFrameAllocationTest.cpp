#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "TrafficLane.h"
#include "engine/ui/Slider.h"
#include "traffic/TollSliderLaneUI.h"

// Counts global allocations while a test asks for it. Weak, so that any other replacement in the
// test binary wins; the test then notices that nothing is counted and skips itself.
namespace {
bool countingAllocations = false;
long allocations = 0;
}  // namespace

__attribute__((weak)) void* operator new(std::size_t size) {
    if (countingAllocations) ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
__attribute__((weak)) void operator delete(void* p) noexcept {
    std::free(p);
}
__attribute__((weak)) void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
// The nothrow forms too (std::stable_sort's buffer uses them), so every pair matches.
__attribute__((weak)) void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (countingAllocations) ++allocations;
    return std::malloc(size ? size : 1);
}
__attribute__((weak)) void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace tk::traffic_test {
namespace {

class TrafficFrameAllocation : public TrafficLaneTest {
  protected:
    long AllocationsWhile(const std::function<void()>& work) {
        allocations = 0;
        countingAllocations = true;
        work();
        countingAllocations = false;
        return allocations;
    }
};

TEST_F(TrafficFrameAllocation, AFullLaneStepsWithoutTouchingTheHeap) {
    int* volatile probe = nullptr;
    if (AllocationsWhile([&] { probe = new int(1); }) == 0)
        GTEST_SKIP() << "operator new is replaced elsewhere";
    delete probe;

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
    EXPECT_TRUE(TollCar()->AtTheToll());
}

}  // namespace
}  // namespace tk::traffic_test
