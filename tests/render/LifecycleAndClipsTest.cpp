/*
 * Plays sequences of window and app events into a PauseState and compares the values its callback
 * receives with an expected list. It then steps a World in small ticks and checks the pose that
 * PoseForClip derives from an Animator. The clip tests set the clip name first and fire the
 * trigger through At, which lets time pass before it takes the pose.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/World.h"
#include "engine/ui/Animator.h"
#include "render/AnimatorClips.h"
#include "render/PauseState.h"

namespace tk {
namespace {

struct PauseCase {
    const char* what;
    std::vector<std::string> events;
    std::vector<bool> heard;  // what the game is told, in order
};

class PauseStateTest : public ::testing::TestWithParam<PauseCase> {};

TEST_P(PauseStateTest, TheGameHearsEachChangeOnce) {
    const PauseCase& c = GetParam();
    std::vector<bool> heard;
    PauseState state([&heard](bool paused) { heard.push_back(paused); });
    for (const std::string& e : c.events) {
        if (e == "minimise") state.SetMinimized(true);
        if (e == "restore") state.SetMinimized(false);
        if (e == "blur") state.SetFocused(false);
        if (e == "focus") state.SetFocused(true);
        if (e == "background") state.SetBackground(true);
        if (e == "foreground") state.SetBackground(false);
        if (e == "hide") state.SetHidden(true);
        if (e == "show") state.SetHidden(false);
    }
    EXPECT_EQ(heard, c.heard) << c.what;
}

// A pause lasts while at least one of minimised, background or hidden holds; focus alone reports
// nothing. In the last case minimise reports true, hide and restore report nothing because one
// reason still holds, and show reports false.
INSTANTIATE_TEST_SUITE_P(
    Sequences, PauseStateTest,
    ::testing::Values(
        PauseCase{"minimise and restore", {"minimise", "restore"}, {true, false}},
        PauseCase{"a minimise also loses focus", {"blur", "minimise", "restore", "focus"}, {true, false}},
        PauseCase{"repeats change nothing",
                  {"background", "background", "foreground", "foreground"},
                  {true, false}},
        PauseCase{"still in the background after a restore", {"background", "minimise", "restore"}, {true}},
        PauseCase{"coming back without having left", {"restore", "focus", "foreground"}, {}},
        PauseCase{"another window taking the focus is no pause", {"blur", "focus", "blur"}, {}},
        PauseCase{"hidden while minimised comes back with the last",
                  {"minimise", "hide", "restore", "show"},
                  {true, false}}));

class ClipTest : public ::testing::Test {
  protected:
    World world;
    // The initialiser uses world, so world has to be declared above it.
    Animator* animator = world.CreateObject("label")->AddComponent<Animator>();
    const glm::vec4 rect{100, 200, 80, 40};

    ClipPose At(float seconds) {
        // Triggering anew restarts the clip, so the seconds count from this call and not from an
        // earlier one in the same test.
        animator->SetTrigger("Play");
        // The small margin absorbs rounding in the summed float t, which could otherwise stop just
        // under the target and cost one step too many. At(0.2f) takes four steps, At(0.0f) none.
        for (float t = 0; t + 1e-4f < seconds; t += 0.05f) world.Step(0.05f);
        return PoseForClip(*animator, rect);
    }
};

TEST_F(ClipTest, RiseFloatsUpAndFadesThenHides) {
    animator->clip = "rise";
    EXPECT_TRUE(PoseForClip(*animator, rect).hidden) << "before any trigger";
    const ClipPose start = At(0.0f);
    EXPECT_FALSE(start.hidden);
    EXPECT_FLOAT_EQ(start.effect.alpha, 1.0f);
    EXPECT_FLOAT_EQ(start.effect.translate.y, 0.0f);
    const ClipPose half = At(0.5f);
    EXPECT_GT(half.effect.translate.y, 30.0f);
    EXPECT_LT(half.effect.alpha, 1.0f);
    const ClipPose end = At(1.0f);
    EXPECT_NEAR(end.effect.translate.y, 60.0f, 0.01f);
    EXPECT_NEAR(end.effect.alpha, 0.0f, 0.01f);
    EXPECT_TRUE(At(1.25f).hidden);
}

TEST_F(ClipTest, PulseGrowsAboutTheCentreAndReturns) {
    animator->clip = "pulse";
    const ClipPose peak = At(0.2f);
    EXPECT_NEAR(peak.effect.scale, 1.15f, 0.001f);
    // The middle of rect: 100 + 80 / 2 and 200 + 40 / 2. Scaling about another point would move
    // it.
    const glm::vec2 centre{140, 220};
    const glm::vec2 moved = peak.effect.Apply(centre);
    EXPECT_NEAR(moved.x, centre.x, 0.01f);
    EXPECT_NEAR(moved.y, centre.y, 0.01f);
    EXPECT_FLOAT_EQ(At(0.45f).effect.scale, 1.0f);
}

}  // namespace
}  // namespace tk
