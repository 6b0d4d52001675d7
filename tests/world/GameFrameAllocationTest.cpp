#include "scenario/GameFixture.h"

#include "core/Scene_Manager.h"
#include "engine/render/ParticleSystem.h"
#include "support/AllocationCounter.h"
#include "traffic/CarSpawner.h"
#include "world/CameraController.h"

namespace tk::testing {
namespace {

using GameFrameAllocationTest = GameFixture;

// The busiest scene there is: the widest map in the city view with its whole city, portals,
// walkers and side roads, every lane open and full, and the player tapping, so that the cars are
// lit and every gate throws sparks.
TEST_F(GameFrameAllocationTest, ABusyFrameOfTheWidestMapInTheCityViewTouchesNoHeap) {
    if (AllocationsWhile([] {}) < 0) GTEST_SKIP() << "operator new is replaced elsewhere";
    store.SetString("playerData", "{\"level\":40}");
    store.SetString("scene_2",
                    "{\"money\":1e6,\"unlockedLaneCount\":12,\"carSpawnRateLevel\":30,"
                    "\"cityGrowthLevel\":3,\"cityBuildingsLevel\":2}");
    Start();
    game->gameManager().SwitchScene(2);
    ASSERT_EQ(game->gameManager().cameraController->CurrentCamState(), CamState::City);
    // Long enough for every pool to reach its steady size, and placed so that the measured frames
    // fall between two autosaves (every 30 s of play): a save writes the store, which allocates as
    // any save does; it is not part of a frame's steady state.
    for (int i = 0; i < 610; ++i) {
        Press("clickerButton");
        Run(0.3);
    }
    long counted = 0;
    for (int i = 0; i < 40; ++i) {
        Press("clickerButton");  // a tap is an input, not part of the frame
        counted += AllocationsWhile([&] {
            for (int f = 0; f < 18; ++f) game->Step(kFrame);
        });
    }
    EXPECT_EQ(counted, 0) << "heap allocations in 720 frames";

    int sparks = 0, ambient = 0;
    GameObject& map = game->gameManager().sceneList[2]->gameObject();
    for (ParticleSystem* p : map.GetComponentsInChildren<ParticleSystem>()) sparks += p->aliveCount();
    for (CarSpawner* s : map.GetComponentsInChildren<CarSpawner>()) ambient += s->AliveCount();
    EXPECT_GT(sparks, 12 * 5) << "every gate is throwing sparks";
    EXPECT_GT(ambient, 0);
}

}  // namespace
}  // namespace tk::testing
