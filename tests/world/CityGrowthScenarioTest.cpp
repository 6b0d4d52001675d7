/*
 * Checks how a map's scenery follows its progress: building groups and sand piles follow the
 * growth and buildings levels, and the bridge follows the lane count. Progress comes from a save
 * written before Start, from purchases made through the buttons, or from a direct change to the
 * live map data. After a start or a map switch the scenery learns the levels only at an
 * announcement 0.2 s later, so tests run past that moment before they look.
 */
#include "scenario/GameFixture.h"

#include "core/Scene_Manager.h"
#include "platform/Log.h"
#include "world/BuildingView.h"
#include "world/SandPile.h"
#include "world/SceneBridgeAndEnvironmentManager.h"

namespace tk::testing {
namespace {

class CityGrowthScenarioTest : public GameFixture {
  protected:
    GameObject& MapRoot(int map) {
        return game->gameManager().sceneList[static_cast<std::size_t>(map)]->gameObject();
    }
    std::vector<BuildingView*> Views(int map) {
        return MapRoot(map).GetComponentsInChildren<BuildingView>(true);
    }
    SceneBridgeAndEnvironmentManager& Bridges(int map) {
        return *MapRoot(map).GetComponent<SceneBridgeAndEnvironmentManager>();
    }
    // Counts piles by their own active flag, with inactive objects included in the search, so the
    // result does not depend on whether the map itself is shown.
    int PilesLeft(int map) {
        int n = 0;
        for (SandPile* pile : MapRoot(map).GetComponentsInChildren<SandPile>(true))
            n += pile->gameObject().activeSelf();
        return n;
    }
    // The objects of a group that are shown, by index.
    static std::vector<int> ShownOf(const BuildingView& view) {
        std::vector<int> out;
        for (std::size_t i = 0; i < view.buildings.size(); ++i)
            if (view.buildings[i]->activeSelf()) out.push_back(static_cast<int>(i));
        return out;
    }
    // Finds the first group that unlocks at the given growth level. A plain group shows its
    // objects together, while a staged one shows a single object chosen by the buildings level.
    // Groups that ignore growth are passed over, and the result is null when nothing matches, so
    // callers must check it.
    BuildingView* First(int map, int growth, bool plain) {
        for (BuildingView* v : Views(map))
            if (v->unlockGrowthLevel == growth && v->doNotUpgradeOnBuilding == plain &&
                !v->doNotUpgradeOnGrowth)
                return v;
        return nullptr;
    }
    // Lets a little over a second pass before each purchase and opens the city panel only if the
    // button is not yet shown. A failed assertion here ends this helper, not the test that called
    // it.
    void Buy(const std::string& button) {
        Run(1.05);
        if (!Shown(button)) Press("cityPanelButton");
        ASSERT_TRUE(Press(button)) << button;
    }
};

TEST_F(CityGrowthScenarioTest, AMapShownWithGrowthThreeAndBuildingsTwoShowsEveryGroupInItsFinalState) {
    store.SetString("scene_1", "{\"unlockedLaneCount\":2,\"cityGrowthLevel\":3,\"cityBuildingsLevel\":2}");
    Start();
    game->gameManager().SwitchScene(1);
    Run(0.1);
    for (BuildingView* v : Views(1))
        EXPECT_TRUE(ShownOf(*v).empty()) << "nothing before the 0.2 s announcement";
    // Brings the time since the switch to 0.25 s, just past the announcement.
    Run(0.15);
    for (BuildingView* v : Views(1)) {
        EXPECT_TRUE(v->IsBuildingUnlocked());
        if (v->doNotUpgradeOnBuilding) {
            EXPECT_EQ(ShownOf(*v).size(), v->buildings.size());
        } else {
            // A staged group shows the object whose index is the buildings level, here 2.
            EXPECT_EQ(ShownOf(*v), std::vector<int>{2});
        }
    }
    EXPECT_EQ(PilesLeft(1), 0);
    // The bridge index is the lane count less one: two lanes show bridge 1, and map 0, which has
    // no save, shows bridge 0.
    EXPECT_EQ(Bridges(1).ShownBridge(), 1);
    EXPECT_EQ(Bridges(0).ShownBridge(), 0) << "map 0 keeps its own";
}

TEST_F(CityGrowthScenarioTest, GrowthUnlocksGroupsAtOnceBuildingsStageThemAndPilesGoOnePurchaseLate) {
    store.SetString("scene_0", "{\"money\":1e12}");
    Start();
    Run(0.3);
    BuildingView* staged = First(0, 1, false);
    BuildingView* park = First(0, 2, true);
    ASSERT_TRUE(staged && park);
    EXPECT_TRUE(ShownOf(*staged).empty());
    const int piles = PilesLeft(0);

    Buy("cityGrowth");  // growth 0 -> 1
    // Growth has unlocked the group while the buildings level is still 0, so its first object
    // shows.
    EXPECT_EQ(ShownOf(*staged), std::vector<int>{0});
    EXPECT_TRUE(ShownOf(*park).empty());
    EXPECT_EQ(PilesLeft(0), piles) << "a pile of threshold 1 stays at the purchase that reaches 1";
    Buy("cityBuildings");  // buildings 0 -> 1
    EXPECT_EQ(ShownOf(*staged), std::vector<int>{1});
    Buy("cityGrowth");  // 1 -> 2: the threshold-1 piles go now
    EXPECT_LT(PilesLeft(0), piles);
    EXPECT_EQ(ShownOf(*park).size(), park->buildings.size());
    // Growth does not move a staged group on; only the buildings purchase below takes it from 1 to
    // 2.
    EXPECT_EQ(ShownOf(*staged), std::vector<int>{1});
    Buy("cityBuildings");  // 1 -> 2
    EXPECT_EQ(ShownOf(*park).size(), park->buildings.size())
        << "plain groups stay through buildings purchases";
    EXPECT_EQ(ShownOf(*staged), std::vector<int>{2});
}

TEST_F(CityGrowthScenarioTest, AMapSwitchClearsThePilesThatWereDue) {
    store.SetString("scene_0", "{\"money\":1e12}");
    Start();
    Buy("cityGrowth");
    // Counted after the purchase, when the piles of threshold 1 are due but still standing, so the
    // drop seen below comes from the switch away and back.
    const int piles = PilesLeft(0);
    game->gameManager().SwitchScene(1);
    Run(0.3);
    game->gameManager().SwitchScene(0);
    Run(0.3);
    EXPECT_LT(PilesLeft(0), piles);
}

TEST_F(CityGrowthScenarioTest, EveryLanePurchaseWidensTheBridge) {
    store.SetString("scene_0", "{\"money\":1e12}");
    Start();
    ASSERT_EQ(Bridges(0).bridges.size(), 6u);
    ASSERT_EQ(Bridges(1).bridges.size(), 8u);
    ASSERT_EQ(Bridges(2).bridges.size(), 12u);
    EXPECT_EQ(Bridges(0).ShownBridge(), 0);
    // A new game has one lane, so five purchases walk through all six bridges of map 0. At four
    // lanes, for example, bridge 3 is shown and bridge 2 must be hidden.
    for (int lanes = 2; lanes <= 6; ++lanes) {
        Run(1.05);
        ASSERT_TRUE(Press("laneUpgradeButton"));
        EXPECT_EQ(Bridges(0).ShownBridge(), lanes - 1);
        EXPECT_FALSE(Bridges(0).bridges[static_cast<std::size_t>(lanes - 2)]->activeSelf());
    }
}

TEST_F(CityGrowthScenarioTest, LevelsBeyondTheScenerysListsShowTheLastEntry) {
    // A damaged or edited save: more lanes than the map has, buildings and growth past the panel.
    store.SetString("scene_0", "{\"unlockedLaneCount\":40,\"cityGrowthLevel\":9,\"cityBuildingsLevel\":7}");
    LogCapture log;
    Start();
    Run(0.3);
    // Forty lanes would ask for index 39; the last of the six bridges, index 5, is shown instead.
    EXPECT_EQ(Bridges(0).ShownBridge(), 5);
    for (BuildingView* v : Views(0))
        if (!v->doNotUpgradeOnBuilding) {
            EXPECT_EQ(ShownOf(*v), std::vector<int>{2});
        }
    // A negative level is held at the first entry. It is written to the live data, and showing the
    // same map again makes the scenery take it up.
    Map(0).cityBuildingsLevel = -3;
    game->gameManager().SwitchScene(0);
    Run(0.3);
    for (BuildingView* v : Views(0))
        if (!v->doNotUpgradeOnBuilding) {
            EXPECT_EQ(ShownOf(*v), std::vector<int>{0});
        }
}

}  // namespace
}  // namespace tk::testing
