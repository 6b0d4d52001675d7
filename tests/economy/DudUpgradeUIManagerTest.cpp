#include <gtest/gtest.h>

#include "DudUpgradeMarksFixture.h"
#include "core/EventManager.h"

namespace tk {
namespace {

struct PanelMarksCase {
    double money;
    int32_t growth, buildings, ship;
    bool growthShown, buildingsShown, shipShown;
};

class DudUpgradeUIManagerTest : public testing::DudUpgradeMarksFixture,
                                public ::testing::WithParamInterface<PanelMarksCase> {};

TEST_P(DudUpgradeUIManagerTest, EachMarkFollowsItsOwnNextLevelPrice) {
    const PanelMarksCase& c = GetParam();
    map.money = c.money;
    map.cityGrowthLevel = c.growth;
    map.cityBuildingsLevel = c.buildings;
    map.shipLevel = c.ship;
    panelManager->Init(shop, map);
    EXPECT_EQ(GrowthMark(), c.growthShown);
    EXPECT_EQ(BuildingsMark(), c.buildingsShown);
    EXPECT_EQ(ShipMark(), c.shipShown);
}

INSTANTIATE_TEST_SUITE_P(
    Balances, DudUpgradeUIManagerTest,
    ::testing::Values(PanelMarksCase{10000, 0, 0, 0, true, false, false},
                      PanelMarksCase{9999.99, 0, 0, 0, false, false, false},
                      // at the panel's maximum the mark still shows: the marks know no maximum
                      PanelMarksCase{280000, 3, 0, 0, true, true, false},
                      PanelMarksCase{2000000, 9, 1, 1, false, true, true}));

using DudUpgradeUIManagerSwitchTest = testing::DudUpgradeMarksFixture;

TEST_F(DudUpgradeUIManagerSwitchTest, TheMarksFollowTheNewMapWithinHalfASecondOfTheChange) {
    map.money = 1e6;
    Init();
    ASSERT_TRUE(GrowthMark() && BuildingsMark() && ShipMark());

    SceneData poorer;
    poorer.money = 20000;
    Show(poorer);
    EventManager::SceneChanged(poorer);
    Frames(31);
    EXPECT_TRUE(GrowthMark());
    EXPECT_FALSE(BuildingsMark());
    EXPECT_FALSE(ShipMark());
    EXPECT_TRUE(SideMark());  // the side button follows the same change
}

// Until sceneChanged arrives the marks price the old map's levels against the new map's money.
TEST_F(DudUpgradeUIManagerSwitchTest, BeforeTheChangeArrivesTheOldLevelsAreUsed) {
    map.cityGrowthLevel = 3;  // next level 280 000
    Init();
    SceneData fresh;  // next level 10 000
    fresh.money = 10000;
    Show(fresh);
    Frames(31);
    EXPECT_FALSE(GrowthMark());
    EventManager::SceneChanged(fresh);
    Frames(31);
    EXPECT_TRUE(GrowthMark());
}

// The side panel starts closed: it has not woken when the game initialises it.
TEST_F(DudUpgradeUIManagerSwitchTest, APanelFirstOpenedAfterASwitchShowsTheNewMap) {
    panelManager->gameObject().SetActive(false);
    GameObject* closedAtStart = world.CreateObject("ClosedPanel");
    closedAtStart->SetActive(false);
    auto* marks = closedAtStart->AddComponent<DudUpgradeUIManager>();
    marks->NotificationIndicatorForCityGrowth = world.CreateObject("Mark", closedAtStart);
    marks->NotificationIndicatorForCityGrowth->SetActive(false);
    map.cityGrowthLevel = 3;  // on the old map the next level would cost 280 000
    marks->Init(shop, map);

    SceneData richer;
    richer.money = 10000;
    Show(richer);
    EventManager::SceneChanged(richer);
    closedAtStart->SetActive(true);
    EXPECT_EQ(marks->ActiveSceneData(), &richer);
    EXPECT_TRUE(marks->NotificationIndicatorForCityGrowth->activeSelf());
}

TEST_F(DudUpgradeUIManagerSwitchTest, AReopenedPanelChecksAgain) {
    Init();
    panelManager->gameObject().SetActive(false);
    map.money = 1e6;
    panelManager->gameObject().SetActive(true);
    EXPECT_TRUE(GrowthMark());
    EXPECT_TRUE(ShipMark());
}

}  // namespace
}  // namespace tk
