#include <gtest/gtest.h>

#include "engine/World.h"
#include "engine/ui/Animator.h"

namespace tk {
namespace {

// An animator sits out the frames before its first trigger; from the trigger on its clip clock
// runs at its speed, and a new trigger starts it again from zero.
TEST(AnimatorTest, TheClipClockRunsFromTheFirstTriggerOn) {
    World world;
    Animator* animator = world.CreateObject("Label")->AddComponent<Animator>();
    animator->speed = 2.0f;
    for (int i = 0; i < 3; ++i) world.Step(0.25f);
    EXPECT_LT(animator->clipTime(), 0.0f) << "no clip before a trigger";

    animator->SetTrigger("Play");
    for (int i = 0; i < 3; ++i) world.Step(0.25f);
    EXPECT_FLOAT_EQ(animator->clipTime(), 1.5f);
    EXPECT_EQ(animator->lastTrigger(), "Play");

    animator->SetTrigger("Play");
    world.Step(0.25f);
    EXPECT_FLOAT_EQ(animator->clipTime(), 0.5f);
    EXPECT_EQ(animator->triggerCount(), 2);
}

}  // namespace
}  // namespace tk
