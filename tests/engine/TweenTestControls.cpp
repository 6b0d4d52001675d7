/*
 * Puts tween handles and callbacks under stress: stale or empty handles, callbacks that kill,
 * restart, complete or replace their own tween, tweens created during an update, and out-of-range
 * settings. Each test builds linear tweens on plain floats, steps the world by 0.1 s frames and
 * compares the floats, the handle's state and a journal of callback names. The journal records
 * both how often callbacks ran and in which order. Many callbacks capture their handle by
 * reference, because it is assigned only after the whole chain has been built.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/World.h"
#include "engine/tween/TweenManager.h"

namespace tk {
namespace {

// Handles, controls and callbacks that reach back into the manager while it updates.
class TweenControlTest : public ::testing::Test {
  protected:
    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) world.Step(dt);
    }
    // The tween keeps a reference to v, so v must stay in place for as long as the tween is
    // stepped. With a linear ease and a one-second duration, a run from 0 to 1 reads as elapsed
    // seconds.
    TweenRef Linear(float& v, float to, float duration = 1.0f) {
        return tweens
            .Float(
                &v, [&v] { return v; }, [&v](float x) { v = x; }, to, duration)
            .SetEase(Ease::Linear);
    }

    World world;
    TweenManager& tweens = world.tweens();
    float a = 0.0f;
    float b = 0.0f;
    std::vector<std::string> journal;
};

TEST_F(TweenControlTest, AStaleHandleStaysInertWhenItsSlotIsReused) {
    TweenRef first = Linear(a, 1.0f);
    first.Kill();
    TweenRef second = Linear(b, 1.0f);  // most likely in the slot the first one left
    // Had these calls reached the second tween, the zero time scale would freeze it, the endless
    // loops would keep it from ending and the completion step would write to the journal. The
    // checks on b and on second rule out each of these.
    first.Kill();
    first.Pause();
    first.SetTimeScale(0.0f).SetLoops(-1).OnComplete([this] { journal.push_back("stale"); });
    first.Complete();
    first.Restart();
    Frames(5);
    EXPECT_FALSE(first.IsActive());
    EXPECT_FALSE(static_cast<bool>(first));
    EXPECT_FALSE(first.IsPlaying());
    EXPECT_FALSE(first.IsComplete());
    EXPECT_NE(first, second);
    EXPECT_TRUE(second.IsPlaying());
    EXPECT_NEAR(b, 0.5f, 1e-5f);
    Frames(5);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(second.IsActive());

    // A handle that was never bound accepts the same calls and does nothing. Setters still return
    // the handle, so a chain on it stays valid.
    const TweenRef none;
    none.Kill(true);
    none.Play();
    EXPECT_FALSE(none.IsActive());
    EXPECT_EQ(none.SetEase(Ease::InSine), none);
}

TEST_F(TweenControlTest, ATweenMayKillItselfFromItsOwnUpdateStep) {
    TweenRef self;
    self = Linear(a, 1.0f)
               .OnUpdate([this, &self] {
                   journal.push_back("update");
                   self.Kill();
               })
               .OnComplete([this] { journal.push_back("complete"); });
    Frames(10);
    EXPECT_EQ(journal, std::vector<std::string>{"update"});
    // The value is written before the update step runs, so the first frame's 0.1 stays even though
    // the tween dies in that step.
    EXPECT_NEAR(a, 0.1f, 1e-5f);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenControlTest, AKilledOrPausedTweenLaterInTheFrameDoesNotAdvanceInIt) {
    TweenRef later;
    TweenRef paused;
    // Tweens advance in creation order, so this step runs before the other two have moved in the
    // first frame. Both floats must stay at exactly 0, which rules out a list of due tweens fixed
    // at the start of the frame.
    Linear(a, 1.0f).OnUpdate([&later, &paused] {
        later.Kill();
        paused.Pause();
    });
    later = Linear(b, 1.0f);
    float c = 0.0f;
    paused = Linear(c, 1.0f);
    Frames(3);
    EXPECT_EQ(b, 0.0f);
    EXPECT_EQ(c, 0.0f);
    EXPECT_TRUE(paused.IsActive());
}

TEST_F(TweenControlTest, ACompletionStepThatRestartsItsTweenKeepsItAlive) {
    int laps = 0;
    TweenRef t;
    // Auto-kill is on by default and would remove the tween after this step; the restart inside it
    // has to cancel that. Laps end at frames 5 and 10, and two more frames give 0.2 / 0.5 = 0.4.
    t = Linear(a, 1.0f, 0.5f).OnComplete([&laps, &t] {
        ++laps;
        t.Restart();
    });
    Frames(12);
    EXPECT_EQ(laps, 2);
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_NEAR(a, 0.4f, 1e-4f);  // 0.2 s into the third lap: a restart advances from the next frame on
}

TEST_F(TweenControlTest, ACompletionStepMayKillEveryTweenOfItsTargetItselfIncluded) {
    GameObject* offer = world.CreateObject("offer");
    Transform& tf = offer->transform;
    // This endless tween drives the same scale, so if it survived the kill it would overwrite the
    // zero set below on the next frame. KillAll also reaches the tween whose completion step is
    // making the call.
    tweens.Scale(tf, 1.03f, 0.5f).SetLoops(-1, LoopType::Yoyo);
    tweens.Scale(tf, 0.03f, 0.7f).OnComplete([this, &tf] {
        tf.SetLocalScale(glm::vec3(0.0f));
        tweens.KillAll(&tf);
        journal.push_back("off");
    });
    Frames(20);
    EXPECT_EQ(journal, std::vector<std::string>{"off"});
    EXPECT_EQ(tf.localScale(), glm::vec3(0.0f));
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenControlTest, CallbacksMayCreateManyTweensWhileTheirOwnStepRuns) {
    // The vector gets its full size up front, because every new tween holds a reference to an
    // element and a reallocation would leave those references dangling.
    std::vector<float> values(200, 0.0f);
    std::vector<TweenRef> made;
    std::string tag = "a capture too large for the small buffer of std::function";
    // The tag is captured by copy so that the closure itself is large and owns memory. If growing
    // the tween storage moved or destroyed the running function, the later use of tag would show
    // it.
    Linear(a, 1.0f).OnUpdate([&, tag] {
        if (!made.empty()) return;
        for (float& v : values) made.push_back(Linear(v, 1.0f));
        journal.push_back(tag);  // still intact after the slots grew under it
    });
    Frames(1);
    EXPECT_EQ(journal, std::vector<std::string>{tag});
    EXPECT_EQ(values.front(), 0.0f);  // created in the tween phase: they start next frame
    Frames(1);
    EXPECT_NEAR(values.back(), 0.1f, 1e-5f);
    // 200 new tweens plus the one that made them. The first ends at frame 10 and the others at
    // frame 11, so twelve frames in total leave none.
    EXPECT_EQ(tweens.ActiveCount(), 201u);
    Frames(10);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenControlTest, ACallbackMayReplaceItselfAndTheReplacementRunsFromTheNextUpdate) {
    TweenRef t;
    const std::string tag = "a capture too large for the small buffer of std::function";
    t = Linear(a, 1.0f).OnUpdate([this, &t, tag] {
        // Assigning over the function that is now running would destroy its captures, and tag is
        // still read on the next line. The new step therefore waits: frame 1 logs the tag, frames
        // 2 and 3 log "second".
        t.OnUpdate([this] { journal.push_back("second"); });
        journal.push_back(tag);  // the running function must survive its own replacement
    });
    Frames(3);
    EXPECT_EQ(journal, (std::vector<std::string>{tag, "second", "second"}));
}

// A clear from inside the step is ignored, unlike a replacement, so frame 2 logs again. The same
// call made between frames takes effect, and the journal stays at two entries.
TEST_F(TweenControlTest, ACallbackThatClearsItselfWhileRunningStaysSet) {
    TweenRef t;
    t = Linear(a, 1.0f).OnUpdate([this, &t] {
        t.OnUpdate(nullptr);  // the running step is kept: clearing it here is no request at all
        journal.push_back("update");
    });
    Frames(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"update", "update"}));
    t.OnUpdate(nullptr);  // from outside it clears as asked
    Frames(1);
    EXPECT_EQ(journal.size(), 2u);
}

TEST_F(TweenControlTest, ACompletionStepMayReplaceItselfAndReplayItsTween) {
    TweenRef t;
    const std::string tag = "the first lap's completion, larger than the small buffer of std::function";
    t = Linear(a, 1.0f, 0.2f).SetAutoKill(false).OnComplete([this, &t, tag] {
        // The replacement is made before the restart, so the second lap ends with the new step. At
        // 0.2 s a lap takes two frames, and the second one stays complete because nothing restarts
        // it again.
        t.OnComplete([this] { journal.push_back("second lap"); });
        t.Restart();
        journal.push_back(tag);  // still alive though replaced
    });
    Frames(2);
    ASSERT_EQ(journal, (std::vector<std::string>{tag}));
    EXPECT_TRUE(t.IsPlaying());
    Frames(2);
    EXPECT_EQ(journal, (std::vector<std::string>{tag, "second lap"}));
    EXPECT_TRUE(t.IsComplete());
}

// Complete normally runs the update step itself, so calling it from that step could recurse
// without end. The depth counter proves a single entry, while the value still jumps to 1 and the
// completion step runs once.
TEST_F(TweenControlTest, AnUpdateStepThatCompletesItsTweenIsNotEnteredAgain) {
    TweenRef t;
    int depth = 0, deepest = 0;
    t = Linear(a, 1.0f).OnUpdate([&] {
        deepest = std::max(deepest, ++depth);
        t.Complete();
        --depth;
    });
    t.OnComplete([this] { journal.push_back("complete"); });
    Frames(1);
    EXPECT_EQ(deepest, 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"complete"}));
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(a, 1.0f);
}

// A component that starts a tween from its own Update, before the frame's tween phase.
class Starter : public Component {
  public:
    explicit Starter(float& v) : v_(v) {}
    void Update() override {
        // Update is called each frame, so the flag limits this to one tween. Its getter and setter
        // capture this component, which must live as long as the tween does.
        if (made_) return;
        made_ = true;
        world()
            .tweens()
            .Float(
                &v_, [this] { return v_; }, [this](float x) { v_ = x; }, 1.0f, 1.0f)
            .SetEase(Ease::Linear);
    }

  private:
    float& v_;
    bool made_ = false;
};

// Compare this with tweens made in a tween callback, which wait a frame: this one exists before
// the tween phase begins, so it already gets its 0.1 s.
TEST_F(TweenControlTest, ATweenStartedBeforeTheTweenPhaseAdvancesInTheSameFrame) {
    world.CreateObject("starter")->AddComponent<Starter>(a);
    Frames(1);
    EXPECT_NEAR(a, 0.1f, 1e-5f);
}

TEST_F(TweenControlTest, CompleteRunsTheUpdateStepThenTheCompletionStep) {
    a = 3.0f;
    TweenRef t = Linear(a, 10.0f)
                     .SetAutoKill(false)
                     .OnUpdate([this] { journal.push_back("update"); })
                     .OnComplete([this] { journal.push_back("complete"); });
    t.Complete();  // before its first update: the start is read first, so relative works too
    EXPECT_EQ(a, 10.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"update", "complete"}));
    EXPECT_TRUE(t.IsComplete());
    // The tween is finished but kept, so neither a second Complete nor a completing kill may run
    // the callbacks again.
    t.Complete();
    t.Kill(true);
    EXPECT_EQ(journal.size(), 2u);

    b = 3.0f;
    // A relative end is start plus offset, 3 + 10 = 13, so it depends on the start having been
    // read before the jump.
    Linear(b, 10.0f).SetRelative().Complete();
    EXPECT_EQ(b, 13.0f);
}

TEST_F(TweenControlTest, AnEndlessTweenNeverCompletesNotEvenWhenKilledWithCompletion) {
    TweenRef t = Linear(a, 1.0f).SetLoops(-1).OnComplete([this] { journal.push_back("complete"); });
    Frames(3);
    // There is no last lap to jump to, so Complete leaves an endless tween running. Kill(true)
    // still removes it, but without a completion step.
    t.Complete();
    EXPECT_TRUE(t.IsPlaying());
    t.Kill(true);
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(journal.empty());
}

TEST_F(TweenControlTest, AFinalUpdateStepThatCompletesOrKillsGetsAtMostOneCompletion) {
    struct Case {
        const char* name;
        void (*act)(TweenRef);
        int completions;
    };
    const Case cases[] = {
        {"complete", [](TweenRef t) { t.Complete(); }, 1},
        {"kill with completion", [](TweenRef t) { t.Kill(true); }, 1},
        {"kill", [](TweenRef t) { t.Kill(); }, 0},
        {"restart", [](TweenRef t) { t.Restart(); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int completions = 0;
        TweenRef t;
        bool acted = false;
        t = Linear(a, 1.0f, 0.3f)
                .OnUpdate([&] {
                    // Acts just once, in the final update step, when the tween is about to
                    // complete by itself. Completing here must not add a second completion to that
                    // one, while a kill or a restart must cancel it.
                    if (acted || t.ElapsedPercentage() < 1.0f) return;
                    acted = true;
                    c.act(t);
                })
                .OnComplete([&completions] { ++completions; });
        Frames(3);
        EXPECT_TRUE(acted);
        EXPECT_EQ(completions, c.completions);
        // The restarted tween is still alive and its callbacks refer to locals of this round, so
        // it must be gone before they leave scope.
        t.Kill();
    }
}

TEST_F(TweenControlTest, AbsurdDurationsEndAtTheFirstUpdate) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // NaN compares false with everything, so a plain check for zero or less would let it through.
    // All four values act as a zero duration: the first update writes the end value and completes.
    for (float duration : {0.0f, -1.0f, nan, inf}) {
        SCOPED_TRACE(duration);
        a = 0.0f;
        int completions = 0;
        Linear(a, 4.0f, duration).OnComplete([&completions] { ++completions; });
        Frames(1);
        EXPECT_EQ(a, 4.0f);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(tweens.ActiveCount(), 0u);
    }
}

TEST_F(TweenControlTest, AbsurdTimeScalesHoldTheTweenStillAndAbsurdLoopCountsPlayOnce) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (float scale : {-2.0f, nan}) {
        SCOPED_TRACE(scale);
        a = 0.0f;
        // Negative and NaN scales are stored as 0, as the getter shows, so the tween neither runs
        // backwards nor spreads NaN into the value.
        TweenRef t = Linear(a, 1.0f).SetTimeScale(scale);
        Frames(3);
        EXPECT_EQ(a, 0.0f);
        EXPECT_EQ(t.timeScale(), 0.0f);
        t.Kill();
    }
    // Of the negative counts used in these tests, -1 means endless; 0 and -7 fall back to a single
    // lap, which ends at frame 10.
    for (int loops : {0, -7}) {
        SCOPED_TRACE(loops);
        int completions = 0;
        Linear(a, 1.0f).SetLoops(loops).OnComplete([&completions] { ++completions; });
        Frames(10);
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(TweenControlTest, KillAllWithoutATargetKillsNothing) {
    // This tween's target is null too, so matching by plain pointer equality would kill it here.
    // KillAll must treat null as no target at all.
    tweens.Float(
        nullptr, nullptr, [this](float x) { a = x; }, 1.0f, 1.0f);
    tweens.KillAll(nullptr);
    EXPECT_EQ(tweens.ActiveCount(), 1u);
    Frames(10);
    EXPECT_EQ(a, 1.0f);  // no getter: it started from 0
}

}  // namespace
}  // namespace tk
