/*
 * Checks when the side button's mark is lit. Init checks prices at once, and after that a check on
 * game time repeats within half a second, so the tests step 31 frames (about 0.52 s) before
 * expecting a change. A map switch takes two calls: Show points the ledger at the new money, and
 * SceneChanged gives the manager the new record.
 */
#include <gtest/gtest.h>

#include "DudUpgradeMarksFixture.h"
#include "core/EventManager.h"

namespace tk {
namespace {

// A balance, the three city upgrade levels and whether the mark is expected. High levels such as 9
// price an upgrade out of reach, so that a row can single out another one.
struct SideMarkCase {
    double money;
    int32_t growth, buildings, ship;
    bool shown;
};

class DudUpgradeButtonManagerTest : public testing::DudUpgradeMarksFixture,
                                    public ::testing::WithParamInterface<SideMarkCase> {};

// Any one affordable city upgrade lights the side button, maximum levels or not.
TEST_P(DudUpgradeButtonManagerTest, TheSideMarkShowsWhenAnyCityUpgradeIsAffordable) {
    const SideMarkCase& c = GetParam();
    map.money = c.money;
    map.cityGrowthLevel = c.growth;
    map.cityBuildingsLevel = c.buildings;
    map.shipLevel = c.ship;
    buttonManager->Init(shop, map);
    EXPECT_EQ(SideMark(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Balances, DudUpgradeButtonManagerTest,
                         ::testing::Values(SideMarkCase{10000, 0, 0, 0, true},     // city growth
                                           SideMarkCase{9999.99, 0, 0, 0, false},  // nothing
                                           SideMarkCase{280000, 3, 2, 0, true},    // growth at its maximum
                                           SideMarkCase{1000000, 9, 2, 0, true},   // only the ship
                                           SideMarkCase{100000, 9, 0, 9, true},    // only the buildings
                                           SideMarkCase{0, 0, 0, 0, false}));

using DudUpgradeButtonManagerSwitchTest = testing::DudUpgradeMarksFixture;

// 10000 just covers the first city growth level, while 50 covers nothing, so the mark has to go
// out.
TEST_F(DudUpgradeButtonManagerSwitchTest, TheMarkFollowsTheNewMapWithinHalfASecondOfTheChange) {
    map.money = 10000;
    buttonManager->Init(shop, map);
    ASSERT_TRUE(SideMark());

    SceneData poorer;
    poorer.money = 50;
    Show(poorer);
    EventManager::SceneChanged(poorer);
    EXPECT_EQ(buttonManager->ActiveSceneData(), &poorer);
    Frames(31);
    EXPECT_FALSE(SideMark());
}

// It hears map changes from its creation on, even while hidden and before Init.
TEST_F(DudUpgradeButtonManagerSwitchTest, MapChangesReachItWhileHidden) {
    buttonManager->gameObject().SetActive(false);
    SceneData other;
    EventManager::SceneChanged(other);
    EXPECT_EQ(buttonManager->ActiveSceneData(), &other);
}

// One second of paused frames passes with plenty of money and the mark stays off. The same balance
// lights it as soon as half a second of game time has gone by.
TEST_F(DudUpgradeButtonManagerSwitchTest, TheCheckRunsOnGameTime) {
    buttonManager->Init(shop, map);
    ASSERT_FALSE(SideMark());
    world.time.timeScale = 0;
    map.money = 1e7;
    Frames(60);
    EXPECT_FALSE(SideMark());
    world.time.timeScale = 1;
    Frames(31);
    EXPECT_TRUE(SideMark());
}

// The fixture creates the mark shown. With no money a running check would hide it, so its staying
// on for a full second shows that nothing is checked before Init.
TEST_F(DudUpgradeButtonManagerSwitchTest, BeforeInitTheMarkIsLeftAlone) {
    map.money = 0;
    Frames(60);
    EXPECT_TRUE(SideMark());
}

}  // namespace
}  // namespace tk
