/*
 * Checks how a lane barrier manager shows or hides each lane's barrier, stop sign and cones for a
 * given number of unlocked lanes. The fixture builds a map with four barrier roots, and each test
 * sets the lane count in the scene data, then triggers an update through Init or the lane-bought
 * event. The resulting active flags are read back as one value per lane and compared with the
 * expected row.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/GameStatics.h"
#include "core/EventManager.h"
#include "core/SceneData.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "platform/Log.h"
#include "traffic/BarrierReferenceHolder.h"
#include "traffic/LaneBarrierManager.h"

namespace tk {
namespace {

// What one lane's barrier shows: the barrier, the stop sign, the cones.
struct Shown {
    bool barrier, stopSign, cones;
    friend bool operator==(const Shown&, const Shown&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Shown& s) {
        return os << "{barrier " << s.barrier << ", stop " << s.stopSign << ", cones " << s.cones << "}";
    }
};

constexpr Shown kNothing{false, false, false};
constexpr Shown kClosed{true, true, false};
constexpr Shown kEdge{true, true, true};

class TrafficBarriers : public ::testing::Test {
  protected:
    // The holder and its root are pushed in the same pass, so index i means the same lane in both
    // lists.
    TrafficBarriers() {
        ResetGameStatics();
        GameObject* map = world.CreateObject("Map");
        manager = map->AddComponent<LaneBarrierManager>();
        for (int i = 0; i < 4; ++i) {
            GameObject* root = world.CreateObject("Barrier " + std::to_string(i), map);
            auto* holder = root->AddComponent<BarrierReferenceHolder>();
            holder->barrier = world.CreateObject("Barrier", root);
            holder->stopSign = world.CreateObject("StopSign", root);
            holder->kukalar = world.CreateObject("Kukalar", root);
            holders.push_back(holder);
            manager->barriers.push_back(root);
        }
    }
    ~TrafficBarriers() override { EventManager::ResetStatics(); }

    // Reads each part's own active flag, so the result still holds while the map above is
    // inactive. All three pointers must be set.
    std::vector<Shown> Seen() const {
        std::vector<Shown> out;
        for (const BarrierReferenceHolder* h : holders)
            out.push_back({h->barrier->activeSelf(), h->stopSign->activeSelf(), h->kukalar->activeSelf()});
        return out;
    }

    World world;
    SceneData sceneData;
    LaneBarrierManager* manager = nullptr;
    std::vector<BarrierReferenceHolder*> holders;
};

TEST_F(TrafficBarriers, CloseEveryLockedLaneAndMarkTheLastOpenOne) {
    struct Case {
        int32_t open;
        std::vector<Shown> expected;
    };
    // With 2 open lanes, index 0 shows nothing, index 1 is the edge with cones, and 2 and 3 are
    // closed. The manager is reused between cases, so Init must also switch parts off: lane 0 goes
    // from edge to nothing in the second case.
    const std::vector<Case> cases = {
        {1, {kEdge, kClosed, kClosed, kClosed}},
        {2, {kNothing, kEdge, kClosed, kClosed}},
        {3, {kNothing, kNothing, kEdge, kClosed}},
        {4, {kNothing, kNothing, kNothing, kEdge}},
    };
    for (const Case& c : cases) {
        sceneData.unlockedLaneCount = c.open;
        manager->Init(sceneData);
        EXPECT_EQ(Seen(), c.expected) << c.open << " open lanes";
    }
}

TEST_F(TrafficBarriers, ABoughtLaneMovesTheBarriersWhileTheManagerIsEnabled) {
    manager->Init(sceneData);
    sceneData.unlockedLaneCount = 2;
    EventManager::LaneBought();
    EXPECT_EQ(Seen(), (std::vector<Shown>{kNothing, kEdge, kClosed, kClosed}));

    manager->gameObject().SetActive(false);  // a hidden map hears nothing
    sceneData.unlockedLaneCount = 3;
    // The count is already 3 here, yet the picture for 2 must stay until Init runs again.
    EventManager::LaneBought();
    EXPECT_EQ(Seen(), (std::vector<Shown>{kNothing, kEdge, kClosed, kClosed}));
    manager->gameObject().SetActive(true);
    manager->Init(sceneData);
    EXPECT_EQ(Seen(), (std::vector<Shown>{kNothing, kNothing, kEdge, kClosed}));
}

TEST_F(TrafficBarriers, ABarrierWithoutItsPartsIsReportedAndSkipped) {
    // The fixture filled indices 0 to 3, so these two entries are reported as 4 and 5.
    manager->barriers.push_back(world.CreateObject("Loose"));
    manager->barriers.push_back(nullptr);
    holders[1]->kukalar = nullptr;
    LogCapture log;
    manager->Init(sceneData);
    EXPECT_TRUE(log.Contains("barrier 4"));
    EXPECT_TRUE(log.Contains("barrier 5"));
    // Checked directly because Seen would dereference the null cones.
    EXPECT_TRUE(holders[1]->barrier->activeSelf());
}

}  // namespace
}  // namespace tk
