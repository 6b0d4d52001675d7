/*
 * Plays a table of tween scripts, each in two like worlds stepped side by side for 90 frames of
 * 1/60 s, and asks that the local and world transforms agree to the bit at the end. One run
 * compares the manager's shortcut step with its full step, the other a scene read every frame with
 * one left unread. A script's opening callback runs once before the first step and its second
 * callback after each step; positions they note on the way are compared too. A last test destroys
 * a world whose tweens are unfinished.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/World.h"
#include "engine/tween/TweenManager.h"

namespace tk {
namespace {

// A tween of a transform's local value writes it only when something reads the transform. These
// tests play the same tweens in two worlds, one read after every frame and one left alone, and
// ask that the one left alone reads back exactly what the other shows: not reading must change
// nothing that can be read.
struct Scene {
    // Declared first because the members below are built from it in this order; the world is also
    // destroyed after them.
    World world;
    GameObject* group = world.CreateObject("group");
    GameObject* mover = world.CreateObject("mover", group);
    GameObject* rider = world.CreateObject("rider", mover);
    Transform& tf = mover->transform;
    std::vector<TweenRef> tweens;
    std::vector<glm::vec3> seen;  // what the game's own code read in between

    Scene() {
        group->transform.SetLocalPosition({4, 0, -2});
        rider->transform.SetLocalPosition({0, 1, 2});
    }
    TweenManager& manager() { return world.tweens(); }
    void Note() { seen.push_back(tf.localPosition()); }
    // What a renderer could look at.
    void Look() const {
        (void)tf.localPosition();
        (void)tf.localRotation();
        (void)tf.localScale();
        (void)rider->transform.position();
    }
};

// The callbacks run once for each of the two scenes, so what they remember belongs in the Scene,
// not in a capture. Frames count from 0 and come after the step: at frame 10, eleven steps are
// done.
struct DeferCase {
    std::string name;
    std::function<void(Scene&)> start;
    std::function<void(Scene&, int frame)> during = [](Scene&, int) {};
};

void PrintTo(const DeferCase& c, std::ostream* os) {
    *os << c.name;
}

// Stricter than ==, which takes 0.0 and -0.0 for equal. T must have no padding, since memcmp would
// compare that as well.
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

class DeferredTweenTest : public ::testing::TestWithParam<DeferCase> {};

// The manager's shortcut for a clock inside its loop against its whole step, each tween read back
// only at the end: the shortcut must leave every bit as the whole step would.
TEST_P(DeferredTweenTest, ReadsTheSameWithOrWithoutTheShortcutStep) {
    constexpr int kFrames = 90;
    Scene fast, full;
    full.manager().SetFullSteps(true);
    for (Scene* s : {&fast, &full}) GetParam().start(*s);
    for (int frame = 0; frame < kFrames; ++frame) {
        for (Scene* s : {&fast, &full}) s->world.Step(1.0f / 60.0f);
        for (Scene* s : {&fast, &full}) GetParam().during(*s, frame);
    }
    // Fatal on a mismatch, because the loop below indexes both lists by the size of the first.
    ASSERT_EQ(fast.seen.size(), full.seen.size());
    for (std::size_t i = 0; i < fast.seen.size(); ++i)
        EXPECT_TRUE(SameBits(fast.seen[i], full.seen[i])) << "read " << i;
    EXPECT_TRUE(SameBits(fast.tf.localPosition(), full.tf.localPosition()));
    EXPECT_TRUE(SameBits(fast.tf.localRotation(), full.tf.localRotation()));
    EXPECT_TRUE(SameBits(fast.tf.localScale(), full.tf.localScale()));
    EXPECT_TRUE(SameBits(fast.rider->transform.WorldMatrix(), full.rider->transform.WorldMatrix()));
}

TEST_P(DeferredTweenTest, ReadsTheSameWhetherOrNotItWasReadEveryFrame) {
    constexpr int kFrames = 90;
    Scene watched, alone;
    for (Scene* s : {&watched, &alone}) GetParam().start(*s);
    for (int frame = 0; frame < kFrames; ++frame) {
        for (Scene* s : {&watched, &alone}) s->world.Step(1.0f / 60.0f);
        // Only this scene is looked at, and before the callbacks, so in the other one they meet
        // values nothing has read since the step.
        watched.Look();
        // The game's code of the next frame, before its tweens step.
        for (Scene* s : {&watched, &alone}) GetParam().during(*s, frame);
    }
    ASSERT_EQ(watched.seen.size(), alone.seen.size());
    for (std::size_t i = 0; i < watched.seen.size(); ++i)
        EXPECT_TRUE(SameBits(watched.seen[i], alone.seen[i])) << "read " << i;
    EXPECT_TRUE(SameBits(watched.tf.localPosition(), alone.tf.localPosition()));
    EXPECT_TRUE(SameBits(watched.tf.localRotation(), alone.tf.localRotation()));
    EXPECT_TRUE(SameBits(watched.tf.localScale(), alone.tf.localScale()));
    EXPECT_TRUE(SameBits(watched.rider->transform.position(), alone.rider->transform.position()));
    EXPECT_TRUE(SameBits(watched.rider->transform.WorldMatrix(), alone.rider->transform.WorldMatrix()));
}

const DeferCase kDeferCases[] = {
    {"APacingSwayingWalker",
     [](Scene& s) {
         s.manager().LocalMoveZ(s.tf, 12.0f, 0.7f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
         s.manager().LocalRotate(s.tf, {5, 0, 0}, 0.25f).SetLoops(-1, LoopType::Yoyo);
     }},
    {"AGateArmRaisedWithAnUpdateStepThenLowered",
     [](Scene& s) {
         // The update callback reads a child's world position while the tweens are stepping, and
         // the completion callback, after about 36 frames, adds a tween that ends well before
         // frame 90.
         s.manager()
             .LocalRotate(s.tf, {0, 0, 80}, 0.6f)
             .SetEase(Ease::Linear)
             .OnUpdate([&s] { (void)s.rider->transform.position(); })
             .OnComplete([&s] {
                 s.manager().LocalRotate(s.tf, {0, 0, 0}, 0.4f);
             });
     }},
    {"ASpinBeyondAFullTurn",
     [](Scene& s) {
         // Over after 72 frames, so the closing reads come some 18 frames after the tween's last
         // step.
         s.manager().LocalRotate(s.tf, {0, 0, 720}, 1.2f, RotateMode::FastBeyond360);
     }},
    {"OneAxisWhileTheGameWritesTheWholePosition", [](Scene& s) { s.manager().LocalMoveX(s.tf, 9.0f, 1.0f); },
     [](Scene& s, int frame) {
         // Frames 3, 10, 17 and so on up to 87 write all three axes, while the tween drives x
         // alone: an x not yet written must not disturb the new y and z.
         if (frame % 7 == 3) s.tf.SetLocalPosition({0.5f, static_cast<float>(frame), -1.0f});
     }},
    {"AScalePulseKilledHalfway",
     [](Scene& s) { s.tweens.push_back(s.manager().Scale(s.tf, 2.0f, 1.0f).SetLoops(-1, LoopType::Yoyo)); },
     [](Scene& s, int frame) {
         if (frame != 40) return;
         // Some 0.68 s into the first leg; the scale reached by then has to remain although nobody
         // has read it.
         s.tweens[0].Kill();
         // The next tween takes the killed one's place.
         s.manager().LocalMoveY(s.rider->transform, 3.0f, 1.0f);
     }},
    {"ItsCurveAndLoopsChangedAndRestartedMidway",
     [](Scene& s) {
         s.tweens.push_back(s.manager().LocalMove(s.tf, {3, 6, 9}, 0.5f));
     },
     [](Scene& s, int frame) {
         // The value still owed belongs to the old curve. Eleven of 30 steps are done, where
         // InCubic is only about 0.05 of the way, so working it out late with the new curve would
         // show in the note below.
         if (frame == 10) s.tweens[0].SetEase(Ease::InCubic);
         if (frame == 15) s.tweens[0].SetLoops(3, LoopType::Yoyo);
         if (frame == 20) s.tweens[0].SetAutoKill(false);
         if (frame == 25) s.tweens[0].Restart();
         if (frame == 50) s.tweens[0].Complete();
         // Read just after each change, before the next step writes the curve's value anew.
         if (frame % 5 == 0) s.Note();
     }},
    {"ASecondTweenOfTheSameValueTakesOver", [](Scene& s) { s.manager().LocalMoveY(s.tf, 5.0f, 2.0f); },
     [](Scene& s, int frame) {
         if (frame == 20) s.manager().LocalMoveY(s.tf, -5.0f, 0.5f);
     }},
    {"PausedWhileItsMapIsHiddenThenPlayedAgain",
     [](Scene& s) {
         s.tweens.push_back(s.manager().LocalMoveZ(s.tf, 12.0f, 0.7f).SetLoops(-1, LoopType::Yoyo));
     },
     [](Scene& s, int frame) {
         // The last value before the pause has to stay readable through 30 frames without a step.
         if (frame == 30) s.tweens[0].Pause();
         if (frame == 60) s.tweens[0].Play();
     }},
    {"UpdateStepsThatCompleteTheirOwnTweenAndPauseAndKillLaterOnes",
     [](Scene& s) {
         s.tweens.push_back(s.manager().LocalRotate(s.tf, {0, 0, 80}, 1.0f).SetEase(Ease::Linear));
         s.tweens.push_back(s.manager().LocalMoveY(s.tf, 4.0f, 0.5f).SetLoops(-1, LoopType::Yoyo));
         s.tweens.push_back(s.manager().Scale(s.rider->transform, 2.0f, 0.7f).SetLoops(-1, LoopType::Yoyo));
         s.tweens[0]
             .OnUpdate([&s] {
                 if (s.tweens[0].ElapsedPercentage() > 0.4f) s.tweens[0].Complete();
                 // Reads the mover's position, whose y belongs to the second tween, in the middle
                 // of the manager's step.
                 s.Note();
             })
             .OnComplete([&s] {
                 s.manager().LocalRotate(s.tf, {0, 0, 10}, 0.3f);
             });
         s.tweens[1].OnUpdate([&s] {
             const float done = s.tweens[1].ElapsedPercentage();
             if (done > 0.5f) s.tweens[2].Pause();
             if (done > 0.8f) s.tweens[2].Kill();
         });
     }},
    {"ItsPaceChangedHeldStillAndResumedMidLoop",
     [](Scene& s) {
         s.tweens.push_back(s.manager().LocalRotate(s.tf, {0, 0, 80}, 0.9f).SetLoops(-1, LoopType::Yoyo));
     },
     [](Scene& s, int frame) {
         // The clock gets 11 steps at normal pace, 20 at 3.7, 20 at zero and 39 at 0.3, about 1.61
         // s in all, so it ends in the second 0.9 s leg.
         if (frame == 10) s.tweens[0].SetTimeScale(3.7f);
         if (frame == 30) s.tweens[0].SetTimeScale(0.0f);
         if (frame == 50) s.tweens[0].SetTimeScale(0.3f);
     }},
    {"OnRealTimeBesideOneOnTheWorldsWhileTheWorldSlowsAndStops",
     [](Scene& s) {
         s.manager().LocalMoveX(s.tf, 6.0f, 0.8f).SetLoops(-1, LoopType::Yoyo).SetUpdate(true);
         s.manager().Scale(s.rider->transform, 3.0f, 0.6f).SetLoops(5, LoopType::Restart);
     },
     [](Scene& s, int frame) {
         if (frame == 20) s.world.time.timeScale = 0.25f;
         if (frame == 40) s.world.time.timeScale = 0.0f;
         if (frame == 60) s.world.time.timeScale = 2.0f;
     }},
    {"ItsParentMovedWhileItRuns", [](Scene& s) { s.manager().LocalMoveZ(s.tf, 12.0f, 1.0f); },
     [](Scene& s, int frame) {
         if (frame % 10 == 0) s.group->transform.Translate({0.5f, 0, 0});
         // Moves from the current z, so the tween's owed value must be counted in first; the
         // tween's next step then sets z from its curve again.
         if (frame == 45) s.tf.Translate({0, 0, 1});
     }},
};

// The case names become test names, so they must be unique and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, DeferredTweenTest, ::testing::ValuesIn(kDeferCases),
                         [](const auto& info) { return info.param.name; });

// The world's objects go before its tweens; a tween still holding a deferred value of one must
// not reach it afterwards (the sanitizer build watches this).
TEST(DeferredTweenLifetime, AWorldEndsWithDeferredValuesOfPausedAndRunningTweens) {
    auto world = std::make_unique<World>();
    GameObject* walker = world->CreateObject("walker");
    // This handle outlives the world, which is reset below before the handle leaves scope.
    TweenRef pace = world->tweens().LocalMoveZ(walker->transform, 10.0f, 1.0f).SetLoops(-1);
    world->tweens().LocalRotate(walker->transform, {5, 0, 0}, 0.5f).SetLoops(-1, LoopType::Yoyo);
    // Five steps are about 0.08 s, so neither tween has finished a loop, and nothing here reads
    // the walker.
    for (int i = 0; i < 5; ++i) world->Step(1.0f / 60.0f);
    pace.Pause();
    world.reset();
    SUCCEED();
}

}  // namespace
}  // namespace tk
