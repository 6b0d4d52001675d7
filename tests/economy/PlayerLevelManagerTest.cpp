/*
 * Drives the level manager on a bare player record: credits fill a bar, a full bar refuses more,
 * and a level-up empties it, raises the level and works out the next requirement. Being full is a
 * state the manager keeps apart from the stored numbers. A level-up comes through the button
 * event, which the manager hears only while enabled, or by a direct call. Init ties the manager to
 * a record by reference, so the tests read the results straight from it.
 */
#include <gtest/gtest.h>

#include <limits>

#include "content/GameStatics.h"
#include "core/EventManager.h"
#include "core/PlayerData.h"
#include "economy/BonusMultipliers.h"
#include "economy/PlayerLevelManager.h"
#include "engine/World.h"
#include "platform/Log.h"

namespace tk {
namespace {

// Counts levelUp events, and only while enabled, because the subscription is taken in OnEnable and
// dropped in OnDisable.
class LevelUps : public Component {
  public:
    int count = 0;
    void OnEnable() override { subscription_ = EventManager::levelUp.Connect<&LevelUps::Heard>(this); }
    void OnDisable() override { subscription_.Reset(); }
    void Heard() { ++count; }

  private:
    Subscription subscription_;
};

class PlayerLevelManagerTest : public ::testing::Test {
  protected:
    PlayerLevelManagerTest() {
        ResetGameStatics();
        GameObject* o = world.CreateObject("Level");
        manager = o->AddComponent<PlayerLevelManager>();
        levelUps = o->AddComponent<LevelUps>();
        manager->Init(player);
    }
    ~PlayerLevelManagerTest() override { ResetGameStatics(); }

    World world;
    PlayerData player;
    PlayerLevelManager* manager = nullptr;
    LevelUps* levelUps = nullptr;
};

TEST_F(PlayerLevelManagerTest, AFullBarTakesNoMoreExperienceUntilTheLevelUp) {
    EXPECT_EQ(player.requiredXP, 195.99998474121094);
    // 196 is just above the requirement, so this one credit fills the bar and the 50 after it are
    // dropped.
    manager->AddXP(196);
    EXPECT_TRUE(manager->IsXpMaxed());
    manager->AddXP(50);
    EXPECT_EQ(player.currentXP, 196.0);
    EXPECT_EQ(player.level, 1);  // no level-up by itself
}

TEST_F(PlayerLevelManagerTest, TheCreditThatFillsTheBarIsAddedWholeAndTheExcessGoesAtTheLevelUp) {
    player.currentXP = 190;
    // 190 is still short of the requirement, so the credit goes in uncapped: 190 + 310 = 500. The
    // level-up then sets zero and carries nothing over.
    manager->AddXP(310);
    EXPECT_EQ(player.currentXP, 500.0);
    EventManager::LevelUpButtonClicked();
    EXPECT_EQ(player.level, 2);
    EXPECT_EQ(player.currentXP, 0.0);
    EXPECT_EQ(player.requiredXP, 274.3999938964844);
    EXPECT_FALSE(manager->IsXpMaxed());
    EXPECT_EQ(levelUps->count, 1);
    manager->AddXP(1);
    EXPECT_EQ(player.currentXP, 1.0);
}

// Leaving level 2 multiplies the requirement by 7 and leaving level 5 by 2.8, where a step without
// a change of base multiplies it by 1.4.
struct JumpCase {
    int32_t from;
    double requiredBefore;
    double requiredAfter;
};

class PlayerLevelManagerJumpTest : public PlayerLevelManagerTest,
                                   public ::testing::WithParamInterface<JumpCase> {};

TEST_P(PlayerLevelManagerJumpTest, TheRequirementLeapsWhereTheBaseChanges) {
    player.level = GetParam().from;
    // The fixture's Init worked out the requirement for level 1, so it has to run again once the
    // level is set.
    manager->Init(player);
    EXPECT_EQ(player.requiredXP, GetParam().requiredBefore);
    manager->LevelUp();
    EXPECT_EQ(player.requiredXP, GetParam().requiredAfter);
}

INSTANTIATE_TEST_SUITE_P(Levels, PlayerLevelManagerJumpTest,
                         ::testing::Values(JumpCase{2, 274.3999938964844, 1920.7998046875},
                                           JumpCase{5, 3764.767578125, 10541.349609375}));

TEST_F(PlayerLevelManagerTest, TheStoredRequirementIsNeverTrusted) {
    PlayerData loaded;
    loaded.level = 4;
    loaded.requiredXP = 1;
    manager->Init(loaded);
    EXPECT_EQ(loaded.requiredXP, 2689.119873046875);
}

// A stored full bar does not start the run full: the manager takes one more credit before it stops.
TEST_F(PlayerLevelManagerTest, ARunStartsFillingWhateverTheStoredExperience) {
    PlayerData loaded;
    loaded.currentXP = 1000;
    manager->Init(loaded);
    EXPECT_FALSE(manager->IsXpMaxed());
    // The stored 1000 is already past the requirement, but the full state is set only when a
    // credit arrives, so these 5 are still added.
    manager->AddXP(5);
    EXPECT_EQ(loaded.currentXP, 1005.0);
    EXPECT_TRUE(manager->IsXpMaxed());
}

TEST_F(PlayerLevelManagerTest, TheExperienceFactorScalesEachCredit) {
    BonusMultipliers::finalExpMultiplier = 2;
    manager->AddXP(30);
    EXPECT_EQ(player.currentXP, 60.0);
}

TEST_F(PlayerLevelManagerTest, ALevelUpWithoutTheButtonStillEmptiesTheBar) {
    manager->AddXP(500);
    manager->LevelUp();
    EXPECT_EQ(player.level, 2);
    EXPECT_EQ(player.currentXP, 0.0);
    EXPECT_FALSE(manager->IsXpMaxed());
}

TEST_F(PlayerLevelManagerTest, XpMaxedStopsTheBar) {
    // This sets the full state with no experience in the bar; AddXP goes by that state and not by
    // the numbers.
    manager->XpMaxed();
    manager->AddXP(5);
    EXPECT_EQ(player.currentXP, 0.0);
}

TEST_F(PlayerLevelManagerTest, OnlyAnEnabledManagerHearsTheButton) {
    manager->SetEnabled(false);
    EventManager::LevelUpButtonClicked();
    EXPECT_EQ(player.level, 1);
    manager->SetEnabled(true);
    EventManager::LevelUpButtonClicked();
    EXPECT_EQ(player.level, 2);
}

// Either value would spoil the stored sum for every later credit, so both are refused before they
// reach the record, and two log lines tell of it.
TEST_F(PlayerLevelManagerTest, ExperienceThatIsNotANumberIsRefused) {
    LogCapture log;
    manager->AddXP(std::numeric_limits<double>::quiet_NaN());
    manager->AddXP(std::numeric_limits<double>::infinity());
    EXPECT_EQ(player.currentXP, 0.0);
    EXPECT_FALSE(manager->IsXpMaxed());
    EXPECT_EQ(log.Lines().size(), 2u);
}

TEST_F(PlayerLevelManagerTest, TheTopLevelDoesNotOverflow) {
    // One level more does not fit in an int32_t, and signed overflow is undefined in C++, so the
    // level has to stay where it is.
    player.level = std::numeric_limits<int32_t>::max();
    manager->LevelUp();
    EXPECT_EQ(player.level, std::numeric_limits<int32_t>::max());
}

}  // namespace
}  // namespace tk
