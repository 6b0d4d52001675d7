/*
 * Drives the traffic through whole frames and reads the lanes, cars and gate directly rather than
 * through the interface. Most tests start a game, run it for a while and then check money,
 * positions or car counts. Lanes are reached through the game manager's scene list, so the
 * references belong to the current game and do not outlive another Start.
 */
#include "scenario/GameFixture.h"

#include "core/Scene_Manager.h"
#include "economy/BonusMultipliers.h"
#include "engine/World.h"
#include "traffic/Car.h"
#include "traffic/LaneCarManager.h"
#include "traffic/LaneManager.h"
#include "traffic/Toll.h"

namespace tk::testing {
namespace {

class TrafficScenarioTest : public GameFixture {
  protected:
    // Both indexes count from 0, while the interface names count lanes from 1: Lane(0, 0) is "Map
    // 0 Lane 1".
    LaneManager& Lane(int map, int lane) {
        return *game->gameManager()
                    .sceneList[static_cast<std::size_t>(map)]
                    ->laneManagerList[static_cast<std::size_t>(lane)];
    }
    // Runs until the first payment of the shown map, for at most `limit` seconds; the seconds it took.
    double RunUntilPaid(int map, double limit) {
        // The balance is compared with the one at the call, so a map that already has money works
        // too. A payment in the first frame returns 0 and a timeout returns -1, which is why
        // callers test for at least 0.
        const double start = Map(map).money;
        for (int frame = 0; frame < limit * 60; ++frame) {
            Run(kFrame);
            if (Map(map).money != start) return frame / 60.0;
        }
        return -1;
    }
};

TEST_F(TrafficScenarioTest, OnMapTwoTheSameCarTeachesThreeHundredTimesItsMoney) {
    Start();
    game->gameManager().SwitchScene(2);
    ASSERT_GE(RunUntilPaid(2, 120), 0);
    EXPECT_DOUBLE_EQ(Map(2).money, 10);
    // The car's 10 money times 300 gives the 3000 experience.
    EXPECT_DOUBLE_EQ(Player().currentXP, 3000);
}

TEST_F(TrafficScenarioTest, CarsQueueNoseToTailBehindTheGate) {
    Start();
    Run(60);
    const auto& cars = Lane(0, 0).GetLaneCarManager()->ActiveCars();
    ASSERT_GE(cars.size(), 3u);
    for (std::size_t i = 1; i < cars.size(); ++i) {
        // Cars drive towards larger x, so this is the space between the tail of the car ahead and
        // the nose of this one; below zero they overlap, and up to 0.8 of that is tolerated.
        const float gap = cars[i - 1]->Back()->position().x - cars[i]->Front()->position().x;
        // A car past the toll no longer queues, so pairs with one are left out.
        if (cars[i]->IsTollPassed() || cars[i - 1]->IsTollPassed()) continue;
        EXPECT_GT(gap, -0.8f) << "car " << i << " overlaps the car ahead";
    }
}

TEST_F(TrafficScenarioTest, TheTapButtonDoublesThePaceForAboutASecond) {
    Start();
    Run(1);
    EXPECT_TRUE(Press("clickerButton"));
    EXPECT_EQ(BonusMultipliers::finalMultiplier, 2.0f);
    Run(0.9);
    EXPECT_EQ(BonusMultipliers::finalMultiplier, 2.0f);
    // Brings the time since the tap to 1.1 s, so the doubled pace must end between 0.9 s and 1.1
    // s.
    Run(0.2);
    EXPECT_EQ(BonusMultipliers::finalMultiplier, 1.0f);
}

TEST_F(TrafficScenarioTest, HeldOpenGatesReleaseEachCarInTheFrameItStops) {
    Start();
    game->world().FindObjectOfType<BonusMultipliers>()->SetGateSpeedActive(true);
    Run(40);
    Toll* toll = Lane(0, 0).GetToll();
    EXPECT_TRUE(toll->GateAlwaysOpen());
    EXPECT_GT(Map(0).money, 20);  // several cars through, none waiting for a raise
    // The current toll car may be null, so it is tested before it is asked whether it stands at
    // the toll.
    EXPECT_FALSE(Lane(0, 0).GetLaneCarManager()->CurrentTollCar() &&
                 Lane(0, 0).GetLaneCarManager()->CurrentTollCar()->AtTheToll());
}

TEST_F(TrafficScenarioTest, BuyingALanePlacesEveryOpenLaneByTheNewCount) {
    Start();
    // Exactly the price of the second lane, so the balance after the purchase must be 0.
    Map(0).money = 100;
    Run(1.1);  // the panel refreshes once a second
    ASSERT_TRUE(Usable("laneUpgradeButton"));
    Press("laneUpgradeButton");
    EXPECT_EQ(Map(0).unlockedLaneCount, 2);
    EXPECT_DOUBLE_EQ(Map(0).money, 0);
    const auto& anchors = game->gameManager().sceneList[0]->LanePosition();
    // With two lanes open the first one stands at anchor 1, and the second lies 6.4 further down z
    // from that same anchor.
    EXPECT_EQ(Lane(0, 0).transform().position(), anchors[1]);
    const glm::vec3 second = Lane(0, 1).transform().position();
    EXPECT_FLOAT_EQ(second.z, anchors[1].z - 6.4f);
    EXPECT_TRUE(Lane(0, 1).IsActive());
    EXPECT_FALSE(Lane(0, 2).IsActive());
    // The record was saved inside the purchase with the new lane count.
    EXPECT_NE(store.GetString("scene_0").find("\"unlockedLaneCount\":2"), std::string::npos);
    Run(60);
    EXPECT_FALSE(Lane(0, 1).GetLaneCarManager()->ActiveCars().empty());
}

TEST_F(TrafficScenarioTest, PickingTheShownMapAgainKeepsOneSpawnChainPerLane) {
    Start();
    Run(10);
    for (int i = 0; i < 5; ++i) game->gameManager().SwitchScene(0);
    // Traffic level 0 with one lane: one car at most every 8 s per chain.
    const std::size_t before = Lane(0, 0).GetLaneCarManager()->ActiveCars().size() +
                               Lane(0, 0).GetLaneCarManager()->PooledCars().size();
    Run(40);
    const std::size_t after = Lane(0, 0).GetLaneCarManager()->ActiveCars().size() +
                              Lane(0, 0).GetLaneCarManager()->PooledCars().size();
    // One chain adds at most 40 ÷ 8 = 5 cars, so 7 leaves a margin of two. The sizes are unsigned:
    // a total that shrank would wrap to a huge number and fail as well.
    EXPECT_LE(after - before, 7u);
}

}  // namespace
}  // namespace tk::testing
