/*
 * Checks when the tap hint appears and when it is gone for good, by running game time between
 * taps. Idle time brings the hint up, while the tenth tap stores the finished flag whether or not
 * the hint was ever shown.
 */
#include "scenario/GameFixture.h"

#include "world/TutorialManager.h"

namespace tk::testing {
namespace {

class TutorialScenarioTest : public GameFixture {
  protected:
    // Time also runs after the last tap, so nine taps 0.3 s apart take 2.7 s.
    void Taps(int n, double apart) {
        for (int i = 0; i < n; ++i) {
            ASSERT_TRUE(Press("clickerButton"));
            Run(apart);
        }
    }
};

TEST_F(TutorialScenarioTest, TheHintComesAfterTenIdleSecondsAndTheTenthTapPutsItAwayForGood) {
    Start();
    Run(9.9);
    EXPECT_FALSE(Shown("tutorialHint"));
    Run(0.2);
    EXPECT_TRUE(Shown("tutorialHint"));
    EXPECT_TRUE(Shown("tutorialHint/Hand"));
    Taps(9, 0.3);
    EXPECT_TRUE(Shown("tutorialHint")) << "taps before the tenth leave it up";
    EXPECT_FALSE(store.HasKey(TutorialManager::kFinishedKey));
    Taps(1, 0.1);
    EXPECT_FALSE(Shown("tutorialHint"));
    EXPECT_EQ(store.GetInt(TutorialManager::kFinishedKey), 1);
    Taps(2, 0.1);  // the eleventh and later change nothing
    Run(30);
    EXPECT_FALSE(Shown("tutorialHint"));

    game->Quit();
    Start();
    Run(30);
    EXPECT_FALSE(Shown("tutorialHint")) << "never again once learnt";
}

TEST_F(TutorialScenarioTest, ATapEveryFiveSecondsNeverShowsTheHintAndStillFinishesIt) {
    Start();
    for (int i = 0; i < 10; ++i) {
        // Each wait is half of the ten idle seconds, and 50 s pass in all, so the hint stays away
        // only if a tap restarts the count.
        Run(5);
        EXPECT_FALSE(Shown("tutorialHint")) << "tap " << i;
        ASSERT_TRUE(Press("clickerButton"));
    }
    EXPECT_EQ(store.GetInt(TutorialManager::kFinishedKey), 1);
    Run(20);
    EXPECT_FALSE(Shown("tutorialHint"));
}

TEST_F(TutorialScenarioTest, TheHintDoesNotStandInTheWayOfTheTapButton) {
    Start();
    Run(11);
    ASSERT_TRUE(Shown("tutorialHint"));
    EXPECT_TRUE(Usable("clickerButton"));
}

}  // namespace
}  // namespace tk::testing
