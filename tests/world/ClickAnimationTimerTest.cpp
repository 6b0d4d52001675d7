#include <gtest/gtest.h>

#include <vector>

#include "core/EventManager.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/render/SpriteRenderer.h"
#include "world/ClickAnimation_Car.h"

namespace tk {
namespace {

// The click timer as it always ran, every frame of an enabled car, never sleeping: the reference
// the sleeping one must match frame for frame.
struct AwakeTimer {
    float time = 0.0f;
    bool lit = false;
    void Frame(float dt, bool enabled) {
        if (!enabled) return;
        if (time < ClickAnimation_Base::kShowSeconds)
            time += dt;
        else
            lit = false;
    }
    void Tap(bool enabled) {
        if (!enabled) return;
        time = 0.0f;
        lit = true;
    }
};

class ClickAnimationTimerTest : public ::testing::Test {
  protected:
    World world;
    GameObject* car = nullptr;
    SpriteRenderer* glow = nullptr;
    ClickAnimation_Car* anim = nullptr;

    void SetUp() override {
        EventManager::ResetStatics();
        car = world.CreateObject("car");
        glow = world.CreateObject("glow", car)->AddComponent<SpriteRenderer>();
        glow->SetEnabled(false);
        anim = car->AddComponent<ClickAnimation_Car>();
        anim->spriteRenderer = glow;
    }
    void TearDown() override { EventManager::ResetStatics(); }
};

// Taps close together and far apart, frames of changing length, and the car parked in its pool
// (object inactive) across the end of its shown time and while a tap goes by.
TEST_F(ClickAnimationTimerTest, SleepingChangesNoFrameInWhichTheGlowTurnsOnOrOff) {
    AwakeTimer reference;
    int slept = 0;
    for (int frame = 0; frame < 2400; ++frame) {
        const bool parked = (frame >= 400 && frame < 430) || (frame >= 1000 && frame < 1300);
        car->SetActive(!parked);
        const bool tap = frame % 900 == 10 || frame % 900 == 28 || frame % 900 == 100 || frame == 1010 ||
                         frame == 1305 || frame == 2000;
        if (tap) {
            reference.Tap(!parked);
            EventManager::ClickClickerButton();
        }
        const float dt = frame % 7 == 0 ? 1.0f / 30.0f : 1.0f / 60.0f;
        reference.Frame(dt, !parked);
        world.Step(dt);
        ASSERT_EQ(glow->enabled(), reference.lit) << "frame " << frame;
        ASSERT_EQ(anim->Time(), reference.time) << "frame " << frame;
        if (!anim->receivesUpdates()) ++slept;
    }
    EXPECT_GT(slept, 1500) << "a car nobody taps for long sleeps";
}

TEST_F(ClickAnimationTimerTest, ATapWakesTheTimerAndItSleepsAgainAfterSwitchingOff) {
    world.Step(0.5f);
    world.Step(0.6f);
    EXPECT_TRUE(anim->receivesUpdates());
    world.Step(0.1f);  // past its second: switched off, asleep
    EXPECT_FALSE(anim->receivesUpdates());
    EventManager::ClickClickerButton();
    EXPECT_TRUE(anim->receivesUpdates());
    EXPECT_TRUE(glow->enabled());
    world.Step(1.0f);
    EXPECT_TRUE(glow->enabled()) << "a whole second shown";
    world.Step(1.0f / 60.0f);
    EXPECT_FALSE(glow->enabled());
    EXPECT_FALSE(anim->receivesUpdates());
}

}  // namespace
}  // namespace tk
