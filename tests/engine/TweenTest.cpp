/*
 * Steps a World by fixed time slices and checks what its TweenManager has written after a known
 * number of frames. Each test starts a tween through a manager call that returns a TweenRef,
 * chains settings onto it, then calls Step and compares the driven float or Transform with a value
 * worked out by hand. Counters raised in the callbacks show how often update and completion steps
 * ran. Frames are usually 0.1 s, so ten of them play a one-second tween.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/World.h"
#include "engine/tween/TweenManager.h"

namespace tk {
namespace {

// Angle in degrees between two orientations, precise near zero (where acos of a dot is not).
float DegreesBetween(const glm::quat& a, const glm::quat& b) {
    // The relative rotation has a vector part of length sin(half angle) and a w of cos(half
    // angle), so atan2 gives the half angle. The abs on w is needed because q and -q are the same
    // orientation; without it a tiny difference could read as nearly 360 degrees.
    const glm::quat d = glm::inverse(a) * b;
    return glm::degrees(2.0f * std::atan2(glm::length(glm::vec3(d.x, d.y, d.z)), std::abs(d.w)));
}

class TweenTest : public ::testing::Test {
  protected:
    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) world.Step(dt);
    }
    // A tween of `value`, the simplest target to read.
    TweenRef FloatTo(float to, float duration) {
        // The address of value identifies the tween's target, while the getter and setter do the
        // reading and writing. Both capture the fixture, which outlives the frames stepped in a
        // test.
        return tweens.Float(
            &value, [this] { return value; }, [this](float v) { value = v; }, to, duration);
    }

    // The order of these members matters: tweens, arm and tf are initialised from the ones above
    // them, so world has to come first.
    World world;
    TweenManager& tweens = world.tweens();
    GameObject* arm = world.CreateObject("arm");
    Transform& tf = arm->transform;
    float value = 0.0f;
    int completions = 0;
    int updates = 0;
};

// 60 frames of 1/60 s are half of the 2 s, hence 27.5 of 55 degrees. Frame 119 must not complete
// and frame 120 must; the 30 frames after that show that completion is not repeated and the tween
// has left the manager.
TEST_F(TweenTest, LocalRotationReachesItsTargetOnTheLastFrameAndIsHalfwayInAngleAtHalfTime) {
    tweens.LocalRotate(tf, {0, 0, 55}, 2.0f).SetEase(Ease::Linear).OnComplete([this] { ++completions; });
    const float frame = 1.0f / 60.0f;
    Frames(60, frame);
    EXPECT_NEAR(DegreesBetween(tf.localRotation(), QuatFromEuler({0, 0, 27.5f})), 0.0f, 0.01f);
    Frames(59, frame);
    EXPECT_EQ(completions, 0);
    Frames(1, frame);
    EXPECT_EQ(completions, 1);
    EXPECT_NEAR(DegreesBetween(tf.localRotation(), QuatFromEuler({0, 0, 55})), 0.0f, 0.001f);
    Frames(30, frame);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

// No ease is set, so this pins the default, 1 - (1 - t)^2. After five frames t is 0.5, which gives
// 1 - 0.25 = 0.75.
TEST_F(TweenTest, ANewTweenEasesOutQuadratically) {
    FloatTo(1.0f, 1.0f);
    Frames(2);
    EXPECT_NEAR(value, 0.36f, 1e-5f);  // 1 - 0.8^2
    Frames(3);
    EXPECT_NEAR(value, 0.75f, 1e-5f);
}

TEST_F(TweenTest, ATimeScaleRaisedMidRunChangesThePaceWithoutAJumpAndEndsOnTime) {
    // Linear from 0 to 2 over 2 s: the value reads the tween's own elapsed seconds.
    TweenRef t = FloatTo(2.0f, 2.0f).SetEase(Ease::Linear).OnComplete([this] { ++completions; });
    Frames(10);
    EXPECT_NEAR(value, 1.0f, 1e-5f);
    // From here a 0.1 s frame counts as 0.6 s. Elapsed time goes from 1.0 to 1.6, then to 2.2,
    // which is cut to the 2 s duration. Scaling the total elapsed time instead of each new step
    // would make the value jump at once.
    t.SetTimeScale(6.0f);
    EXPECT_NEAR(value, 1.0f, 1e-5f);
    Frames(1);
    EXPECT_NEAR(value, 1.6f, 1e-5f);
    EXPECT_EQ(completions, 0);
    Frames(1);
    EXPECT_FLOAT_EQ(value, 2.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, ATweenEndsOnTheFrameThatReachesItsDurationEvenWhenFrameSumsFallAHairShort) {
    // In single precision 3 x 0.1 < 0.3, 12 x 0.1 < 1.2 and 24 x 0.1 < 2.4.
    for (const auto& [duration, frames] : {std::pair{0.3f, 3}, std::pair{1.2f, 12}, std::pair{2.4f, 24}}) {
        SCOPED_TRACE(duration);
        completions = 0;
        FloatTo(1.0f, duration).OnComplete([this] { ++completions; });
        // Stopping one frame early checks the other side: the tolerance for short sums must stay
        // well below a whole frame. Only completions are judged here, since value already sits at
        // 1 after the first case.
        Frames(frames - 1);
        EXPECT_EQ(completions, 0);
        Frames(1);
        EXPECT_EQ(completions, 1);
    }
}

struct LoopCase {
    const char* name;
    int loops;
    LoopType type;
    Ease ease;
    // Frame numbers must ascend within a case, because the test steps one world forward and cannot
    // go back. A lap lasts 1 s, which is four frames.
    std::vector<std::pair<int, float>> samples;  // value after that many frames of 0.25 s
    int completesAfter;                          // frames; 0: never within the samples
};

TEST_F(TweenTest, LoopsRestartOrGoBackAndForthAndCompleteOnceAtTheEndOfTheLast) {
    // A lap boundary belongs to the next lap: three restarts read 0 at frame 4, not 1. Long
    // endless runs check for drift: 402 frames leave a remainder of 2 in a four-frame restart lap
    // and also in an eight-frame yoyo round trip, so both read 0.5. The mirrored leg at frame 5 is
    // a quarter of the way back, so it reads the out-ease at 0.75: 1 - 0.25^2 = 0.9375.
    const std::vector<LoopCase> cases = {
        {"three restarts",
         3,
         LoopType::Restart,
         Ease::Linear,
         {{2, 0.5f}, {3, 0.75f}, {4, 0.0f}, {6, 0.5f}, {10, 0.5f}},
         12},
        {"restart endless", -1, LoopType::Restart, Ease::Linear, {{2, 0.5f}, {41, 0.25f}, {402, 0.5f}}, 0},
        {"yoyo there and back", 2, LoopType::Yoyo, Ease::Linear, {{2, 0.5f}, {4, 1.0f}, {6, 0.5f}}, 8},
        {"yoyo odd count ends away", 3, LoopType::Yoyo, Ease::Linear, {{6, 0.5f}, {8, 0.0f}, {10, 0.5f}}, 12},
        // The way back plays the way out in reverse: slow near the far end for an out-ease.
        {"yoyo back leg mirrored", 2, LoopType::Yoyo, Ease::OutQuad, {{1, 0.4375f}, {5, 0.9375f}}, 8},
        {"yoyo endless", -1, LoopType::Yoyo, Ease::Linear, {{4, 1.0f}, {8, 0.0f}, {402, 0.5f}}, 0},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets its own world, so an endless tween left running by one case cannot touch
        // the next.
        World w;
        float v = 0.0f;
        int done = 0;
        TweenRef t = w.tweens()
                         .Float(
                             &v, [&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 1.0f)
                         .SetLoops(c.loops, c.type)
                         .SetEase(c.ease)
                         .OnComplete([&done] { ++done; });
        int frame = 0;
        for (const auto& [at, expected] : c.samples) {
            for (; frame < at; ++frame) w.Step(0.25f);
            EXPECT_NEAR(v, expected, 1e-4f) << "after " << at << " frames";
        }
        // Endless cases have no end to step to, so it is enough that the tween still plays and has
        // not completed.
        if (c.completesAfter == 0) {
            EXPECT_EQ(done, 0);
            EXPECT_TRUE(t.IsPlaying());
            continue;
        }
        for (; frame < c.completesAfter - 1; ++frame) w.Step(0.25f);
        EXPECT_EQ(done, 0);
        w.Step(0.25f);
        EXPECT_EQ(done, 1);
        // The final value does not wrap as an inner boundary does: restarts stay at 1. A yoyo ends
        // at 0 after an even number of laps and at 1 after an odd number.
        EXPECT_NEAR(v, c.loops % 2 == 0 && c.type == LoopType::Yoyo ? 0.0f : 1.0f, 1e-6f);
        for (int i = 0; i < 8; ++i) w.Step(0.25f);
        EXPECT_EQ(done, 1);
        EXPECT_FALSE(t.IsActive());
    }
}

// Three updates before the pause and seven after it make ten. The ten paused frames must add
// neither time nor update steps.
TEST_F(TweenTest, APausedTweenHoldsStillAndResumesWhereItStopped) {
    TweenRef t = FloatTo(1.0f, 1.0f).SetEase(Ease::Linear).OnUpdate([this] { ++updates; }).OnComplete([this] {
        ++completions;
    });
    Frames(3);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_TRUE(t.IsActive());
    Frames(10);
    EXPECT_NEAR(value, 0.3f, 1e-5f);
    EXPECT_EQ(updates, 3);
    t.Play();
    Frames(6);
    EXPECT_NEAR(value, 0.9f, 1e-5f);
    EXPECT_EQ(completions, 0);
    Frames(1);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(updates, 10);
}

TEST_F(TweenTest, AKeptTweenSurvivesItsEndAndRestartReplaysItFromTheFirstStartValues) {
    TweenRef t =
        FloatTo(1.0f, 1.0f).SetEase(Ease::Linear).SetAutoKill(false).OnComplete([this] { ++completions; });
    Frames(10);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(t.IsComplete());
    EXPECT_FALSE(t.IsPlaying());
    // A finished tween that is kept still counts as active until it is killed.
    EXPECT_EQ(tweens.ActiveCount(), 1u);

    // A foreign value makes unwanted writes visible: if Play replayed the tween, or the finished
    // tween kept writing its end value, the 5 would be lost. It also shows that Restart goes back
    // to the captured 0 instead of reading the target again.
    value = 5.0f;
    t.Play();  // a finished tween does not replay on Play
    Frames(5);
    EXPECT_EQ(value, 5.0f);
    EXPECT_EQ(completions, 1);

    t.Restart();
    EXPECT_EQ(value, 0.0f);  // back at the start captured on the first run, at once
    EXPECT_TRUE(t.IsPlaying());
    Frames(5);
    EXPECT_NEAR(value, 0.5f, 1e-5f);
    Frames(5);
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_EQ(completions, 2);
    EXPECT_TRUE(t.IsComplete());
}

// Three linear frames reach 0.3. A plain kill leaves the value there without a completion step,
// while a completing kill jumps to 1 and runs it once. The ten later frames show that nothing is
// still being driven.
TEST_F(TweenTest, KillCompletesOnlyWhenAskedTo) {
    struct Case {
        bool complete;
        float value;
        int completions;
    };
    for (const Case c : {Case{false, 0.3f, 0}, Case{true, 1.0f, 1}}) {
        SCOPED_TRACE(c.complete);
        value = 0.0f;
        completions = 0;
        TweenRef t = FloatTo(1.0f, 1.0f).SetEase(Ease::Linear).OnComplete([this] { ++completions; });
        Frames(3);
        t.Kill(c.complete);
        EXPECT_NEAR(value, c.value, 1e-5f);
        EXPECT_EQ(completions, c.completions);
        EXPECT_FALSE(t.IsActive());
        EXPECT_EQ(tweens.ActiveCount(), 0u);
        Frames(10);
        EXPECT_NEAR(value, c.value, 1e-5f);
        EXPECT_EQ(completions, c.completions);
    }
}

TEST_F(TweenTest, KillAllStopsEveryTweenOfItsTargetAndNoOther) {
    GameObject* other = world.CreateObject("other");
    std::vector<int> order;
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete);
        order.clear();
        tf.SetLocalScale(glm::vec3(1.0f));
        tf.SetLocalPosition(glm::vec3(0.0f));
        other->transform.SetLocalPosition(glm::vec3(0.0f));
        tweens.Scale(tf, 2.0f, 1.0f).OnComplete([&order] { order.push_back(1); });
        tweens.LocalMoveX(other->transform, 4.0f, 1.0f).OnComplete([&order] { order.push_back(9); });
        tweens.LocalMove(tf, {3, 3, 3}, 1.0f).OnComplete([&order] { order.push_back(2); });
        Frames(2);
        // Tweens are matched by the address of the Transform they drive. With complete set, the
        // two completion steps run inside this call in creation order, 1 then 2, and the tween on
        // the other object is passed over.
        tweens.KillAll(&tf, complete);
        EXPECT_EQ(tweens.ActiveCount(), 1u);
        const glm::vec3 scale = tf.localScale();
        const std::vector<int> expected = complete ? std::vector<int>{1, 2} : std::vector<int>{};
        EXPECT_EQ(order, expected);
        EXPECT_NEAR(scale.x, complete ? 2.0f : 1.36f, 1e-5f);  // 1.36: out-quad at 0.2
        // The other tween has 0.8 s left, so it ends within these frames and no longer refers to
        // order when the next round clears it.
        Frames(10);
        EXPECT_EQ(tf.localScale(), scale);
        EXPECT_FLOAT_EQ(other->transform.localPosition().x, 4.0f);
        ASSERT_FALSE(order.empty());
        EXPECT_EQ(order.back(), 9);  // the other target's tween ran to its end
    }
}

TEST_F(TweenTest, ARealTimeTweenRunsWhileTheWorldClockIsStopped) {
    float game = 0.0f;
    int gameUpdates = 0;
    world.time.timeScale = 0.0f;
    // SetUpdate(true) makes this tween follow the real frame time instead of the world's scaled
    // time. The second tween keeps the default, and at scale 0 it does not even get update steps.
    FloatTo(1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
    tweens
        .Float(
            &game, [&game] { return game; }, [&game](float v) { game = v; }, 1.0f, 1.0f)
        .OnUpdate([&gameUpdates] { ++gameUpdates; });
    Frames(5);
    EXPECT_NEAR(value, 0.5f, 1e-5f);
    EXPECT_EQ(game, 0.0f);
    EXPECT_EQ(gameUpdates, 0);
    world.time.timeScale = 0.5f;  // and unaffected by a slowed clock too
    Frames(5);
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_GT(game, 0.0f);
}

TEST_F(TweenTest, ACompletionStepCanStartTheNextTweenOnTheSameTarget) {
    tweens.Scale(tf, 2.0f, 1.0f).SetEase(Ease::Linear).OnComplete([this] {
        tweens.Scale(tf, 0.5f, 1.0f).SetEase(Ease::Linear).OnComplete([this] { ++completions; });
    });
    Frames(10);
    EXPECT_EQ(tf.localScale(), glm::vec3(2.0f));  // the new tween waits for the next frame
    EXPECT_EQ(tweens.ActiveCount(), 1u);
    Frames(1);
    // One tenth of the way from 2 to 0.5 is 2 - 0.15 = 1.85. The start is therefore read from the
    // target as the first tween left it.
    EXPECT_NEAR(tf.localScale().x, 1.85f, 1e-5f);  // started from where the first one ended
    Frames(9);
    EXPECT_EQ(tf.localScale(), glm::vec3(0.5f));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, ElapsedPercentageCountsAllLoopsOrTheCurrentOne) {
    std::vector<float> seen;
    // Without auto-kill off, the handle would go stale at the end and the final percentages could
    // not be read.
    TweenRef t = FloatTo(1.0f, 1.0f).SetLoops(2).SetAutoKill(false);
    t.OnUpdate([&seen, t] { seen.push_back(t.ElapsedPercentage()); });
    EXPECT_EQ(t.ElapsedPercentage(), 0.0f);
    Frames(15);
    // 1.5 s of two one-second laps is 0.75 of the whole and 0.5 of the current lap. At the very
    // end the lap figure stays at 1 instead of wrapping to 0.
    EXPECT_NEAR(t.ElapsedPercentage(), 0.75f, 1e-5f);
    EXPECT_NEAR(t.ElapsedPercentage(false), 0.5f, 1e-5f);
    Frames(5);
    EXPECT_EQ(t.ElapsedPercentage(), 1.0f);
    EXPECT_EQ(t.ElapsedPercentage(false), 1.0f);
    ASSERT_EQ(seen.size(), 20u);
    EXPECT_EQ(seen.back(), 1.0f);  // the last update step already sees the end
    EXPECT_EQ(TweenRef().ElapsedPercentage(), 0.0f);
}

}  // namespace
}  // namespace tk
