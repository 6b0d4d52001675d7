#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/EventManager.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/render/SpriteRenderer.h"
#include "world/ClickAnimation_Car.h"
#include "world/ClickAnimation_Clock.h"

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

// Parks or brings back the car from inside the frame's updates, before or after the car's place.
class Parker : public Component {
  public:
    GameObject* car = nullptr;
    int frame = -1;
    std::vector<int> toggles;  // frames at which it flips the car
    void Update() override {
        ++frame;
        for (int f : toggles)
            if (f == frame) car->SetActive(!car->activeSelf());
    }
};

// With the world's shared clock (as the game has it) or each timer on its own.
class ClickAnimationTimerTest : public ::testing::TestWithParam<bool> {
  protected:
    World world;
    GameObject* car = nullptr;
    SpriteRenderer* glow = nullptr;
    ClickAnimation_Car* anim = nullptr;
    ClickAnimation_Clock* clock = nullptr;
    Parker* before = nullptr;
    Parker* after = nullptr;

    void SetUp() override {
        EventManager::ResetStatics();
        if (GetParam()) clock = world.CreateObject("clock")->AddComponent<ClickAnimation_Clock>();
        before = world.CreateObject("before")->AddComponent<Parker>();
        car = world.CreateObject("car");
        glow = world.CreateObject("glow", car)->AddComponent<SpriteRenderer>();
        glow->SetEnabled(false);
        anim = car->AddComponent<ClickAnimation_Car>();
        anim->spriteRenderer = glow;
        after = world.CreateObject("after")->AddComponent<Parker>();
        before->car = after->car = car;
    }
    void TearDown() override { EventManager::ResetStatics(); }
};

// Taps close together and far apart, frames of changing length, and the car parked in its pool
// (object inactive) across the end of its shown time and while a tap goes by.
TEST_P(ClickAnimationTimerTest, SleepingChangesNoFrameInWhichTheGlowTurnsOnOrOff) {
    AwakeTimer reference;
    int slept = 0, shared = 0;
    // Parked inside the updates: before its place the car misses that frame's step, after it not.
    before->toggles = {20, 25, 40, 47, 1311, 1330, 1520, 1600};
    after->toggles = {30, 35, 45, 50, 1320, 1340, 1521, 1590};
    for (int frame = 0; frame < 2400; ++frame) {
        const bool outside = (frame >= 400 && frame < 430) || (frame >= 1000 && frame < 1300);
        if (frame == 400 || frame == 1000) car->SetActive(false);
        if (frame == 430 || frame == 1300) car->SetActive(true);
        const bool flipBefore = std::count(before->toggles.begin(), before->toggles.end(), frame) > 0;
        const bool parked = outside || car->activeSelf() == flipBefore;  // at its place in the frame
        const bool tap = frame % 900 == 10 || frame % 900 == 28 || frame % 900 == 100 || frame == 1010 ||
                         frame == 1305 || frame == 2000;
        if (tap) {
            reference.Tap(car->activeSelf());  // a tap comes between frames
            EventManager::ClickClickerButton();
        }
        const float dt = frame % 7 == 0 ? 1.0f / 30.0f : 1.0f / 60.0f;
        reference.Frame(dt, !parked);
        world.Step(dt);
        ASSERT_EQ(glow->enabled(), reference.lit) << "frame " << frame;
        ASSERT_EQ(anim->Time(), reference.time) << "frame " << frame;
        if (!anim->receivesUpdates()) ++slept;
        if (clock && clock->MemberCount() == 1) ++shared;
    }
    EXPECT_GT(slept, 1500) << "a car nobody taps for long sleeps";
    if (clock) {
        EXPECT_GT(shared, 200) << "counted by the clock after a tap";
    }
}

TEST_P(ClickAnimationTimerTest, ATapWakesTheTimerAndItSleepsAgainAfterSwitchingOff) {
    world.Step(0.5f);
    world.Step(0.6f);
    EXPECT_TRUE(anim->receivesUpdates());
    world.Step(0.1f);  // past its second: switched off, asleep
    EXPECT_FALSE(anim->receivesUpdates());
    EventManager::ClickClickerButton();
    EXPECT_EQ(anim->receivesUpdates(), !clock) << "awake, or asleep in the shared clock";
    EXPECT_TRUE(glow->enabled());
    world.Step(1.0f);
    EXPECT_TRUE(glow->enabled()) << "a whole second shown";
    world.Step(1.0f / 60.0f);
    EXPECT_FALSE(glow->enabled());
    EXPECT_FALSE(anim->receivesUpdates());
}

INSTANTIATE_TEST_SUITE_P(Timers, ClickAnimationTimerTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "SharedClock" : "OwnTimer"; });

}  // namespace
}  // namespace tk
