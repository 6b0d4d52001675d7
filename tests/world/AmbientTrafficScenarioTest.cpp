/*
 * Plays the game in simulated time and checks its moving scenery: cars on the side roads, walkers
 * and portals. A test starts the game, fetches live components from a map's scene by index, then
 * lets time pass with Step or Run. It judges the result by positions, rotations and counters, so
 * the components move by their own updates and nothing here drives them directly.
 */
#include "scenario/GameFixture.h"

#include "core/Scene_Manager.h"
#include "engine/World.h"
#include "engine/tween/TweenManager.h"
#include "traffic/CarSpawner.h"
#include "traffic/HumanMovement.h"
#include "traffic/PortalAnimations.h"

namespace tk::testing {
namespace {

class AmbientTrafficScenarioTest : public GameFixture {
  protected:
    // Passing true takes in inactive objects as well, so the spawners of a map can still be read
    // after a switch has hidden it.
    std::vector<CarSpawner*> Spawners(int map) {
        return game->gameManager()
            .sceneList[static_cast<std::size_t>(map)]
            ->gameObject()
            .GetComponentsInChildren<CarSpawner>(true);
    }
};

TEST_F(AmbientTrafficScenarioTest, AnHourOfPlayKeepsTheAmbientCarsWithinTheirPools) {
    Start();
    const std::vector<CarSpawner*> spawners = Spawners(0);
    ASSERT_EQ(spawners.size(), 2u);
    int most = 0;
    // An hour in tenth-of-a-second frames; the spawners wait in real time, as the frames pass.
    for (int frame = 0; frame < 36000; ++frame) {
        game->Step(0.1f);
        for (CarSpawner* spawner : spawners) {
            // Checked on every frame, so that even a brief overshoot of the pool is caught.
            ASSERT_LE(spawner->AliveCount(), CarSpawner::kMaxCars);
            most = std::max(most, spawner->AliveCount());
        }
    }
    for (CarSpawner* spawner : spawners) {
        // One every 0.1 to 2 s: some 3,400 an hour, each driven off and parked again.
        EXPECT_GT(spawner->SpawnCount(), 3000);
        // There are 36,000 frames, so this bound means fewer than one spawn a frame on average.
        EXPECT_LT(spawner->SpawnCount(), 36000);
        // Thousands of spawns from only kMaxCars created objects show that parked cars are used
        // again.
        EXPECT_EQ(spawner->CreatedCount(), CarSpawner::kMaxCars);
    }
    EXPECT_GT(most, 2);
}

TEST_F(AmbientTrafficScenarioTest, ACarDrivesItsSideRoadAndIsParkedWhereTheRoadLeavesTheScenery) {
    Start();
    CarSpawner& spawner = *Spawners(0)[0];
    // The wait is bounded at 600 frames, so a spawner that never fires fails the assertion below
    // instead of hanging the test.
    for (int i = 0; i < 600 && !spawner.car; ++i) Run(kFrame);
    ASSERT_NE(spawner.car, nullptr);
    GameObject* car = spawner.car;
    EXPECT_GE(spawner.waitTime, 0.1f);
    EXPECT_LE(spawner.waitTime, 2.0f);
    const float start = car->transform.localPosition().z;
    Run(1.0);
    // The car runs along z, and one second of play makes the distance covered equal to the speed.
    EXPECT_NEAR(car->transform.localPosition().z - start, spawner.speed, 0.5f);
    bool parked = false;
    for (int i = 0; i < 60 * 10 && !parked; ++i) {
        Run(kFrame);
        parked = !car->activeSelf();
        if (!parked) {
            // The position is held to the road's length only while the car is active; the frame
            // that parks it is exempt.
            ASSERT_LT(car->transform.localPosition().z, spawner.roadLength);
        }
    }
    EXPECT_TRUE(parked) << "parked once past the end of its road";
}

TEST_F(AmbientTrafficScenarioTest, SideRoadsGoOnAfterTheirMapWasHiddenAndShownAgain) {
    Start();
    Run(10);
    const int before = Spawners(0)[0]->SpawnCount();
    game->gameManager().SwitchScene(1);
    Run(5);
    EXPECT_EQ(Spawners(0)[0]->SpawnCount(), before) << "a hidden map spawns nothing";
    game->gameManager().SwitchScene(0);
    Run(10);
    // With waits of at most 2 s, ten seconds bring about five cars even at the slowest, so more
    // than three is a cautious bound.
    EXPECT_GT(Spawners(0)[0]->SpawnCount(), before + 3);
}

TEST_F(AmbientTrafficScenarioTest, WalkersPaceAndRockAndPortalsTurnBothWays) {
    Start();
    GameObject& map = game->gameManager().sceneList[0]->gameObject();
    HumanMovement& walker = *map.GetComponentsInChildren<HumanMovement>()[0];
    const float z0 = walker.transform().localPosition().z;
    // Despite its name, moveSpeed is used as a duration: half of it in seconds covers half of
    // moveDistance, and the whole of it one leg.
    Run(walker.moveSpeed * 0.5f);
    EXPECT_NEAR(walker.transform().localPosition().z - z0, walker.moveDistance * 0.5f, 0.5f);
    Run(walker.moveSpeed * 0.5f);
    EXPECT_NEAR(walker.transform().localPosition().z - z0, walker.moveDistance, 0.5f);
    Run(walker.moveSpeed);
    EXPECT_NEAR(walker.transform().localPosition().z, z0, 0.5f) << "and back";

    game->gameManager().SwitchScene(2);
    std::vector<PortalAnimations*> portals =
        game->gameManager().sceneList[2]->gameObject().GetComponentsInChildren<PortalAnimations>();
    ASSERT_EQ(portals.size(), 3u);
    Run(kFrame * 2);
    std::vector<glm::quat> start;
    for (PortalAnimations* p : portals) start.push_back(p->transform().localRotation());
    Run(portals[0]->tourDuration / 4.0);
    // A quarter turn of the first about its own z; the second turns the other way.
    const glm::quat first = glm::inverse(start[0]) * portals[0]->transform().localRotation();
    // The angle alone does not tell the direction of a turn, so the sign of the axis's z does:
    // near 1 for the first portal, near -1 for the second.
    const glm::quat second = glm::inverse(start[1]) * portals[1]->transform().localRotation();
    EXPECT_NEAR(glm::degrees(glm::angle(first)), 90.0f, 2.0f);
    EXPECT_GT(glm::axis(first).z, 0.99f);
    EXPECT_LT(glm::axis(second).z, -0.99f);
}

}  // namespace
}  // namespace tk::testing
