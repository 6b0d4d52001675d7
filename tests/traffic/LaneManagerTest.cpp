/*
 * Puts a map controller over three lanes and checks what it does to them: where open lanes stand,
 * when their traffic values are recomputed, and who is paid for a released car. The fixture wires
 * the controller, ledger, level logic and label, and ShowMap hands the shared parts over. Tests
 * therefore set sceneData before ShowMap and override lane values after it. Purchases reach the
 * controller and lanes as EventManager events, and cars move as the tests step the world.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <set>
#include <vector>

#include "TrafficLane.h"
#include "core/Scene_Manager.h"
#include "economy/CurrencyManager.h"
#include "economy/PlayerLevelManager.h"
#include "economy/ProfitUI.h"
#include "economy/UpgradeManager.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Text.h"

namespace tk::traffic_test {
namespace {

// A map controller over three lanes of the fixture's map, with the ledger and the level logic it bills.
class TrafficLaneManager : public TrafficLaneTest {
  protected:
    // lanes[0] is a copy of the fixture's own lane; the label is set through the manager pointer,
    // so both copies see it. Anchors are picked by the number of open lanes: one open lane uses
    // the first, z 10, and two use the second, z 20.
    TrafficLaneManager() {
        lanes = {lane, BuildLane(world, map, "Lane 2", 1), BuildLane(world, map, "Lane 3", 2)};
        controller = map->AddComponent<Scene_Manager>();
        for (LaneParts& p : lanes) controller->laneManagerList.push_back(p.manager);
        controller->lanePosition = {{0.0f, 0.0f, 10.0f}, {0.0f, 0.0f, 20.0f}, {0.0f, 0.0f, 30.0f}};
        GameObject* shared = world.CreateObject("Shared");
        ledger = shared->AddComponent<CurrencyManager>();
        levels = shared->AddComponent<PlayerLevelManager>();
        GameObject* canvas = world.CreateObject("Canvas");
        GameObject* label = world.CreateObject("ProfitLabel", canvas);
        label->AddComponent<Text>();
        label->AddComponent<Animator>();
        profit = label->AddComponent<ProfitUI>();
        lane.manager->profitUI = profit;
    }

    // A second call stands for showing the map again, which recomputes the lane values from the
    // levels in sceneData.
    void ShowMap() { controller->InitScene(ledger, nullptr, nullptr, levels, sceneData, 0, nullptr); }

    // The shop announces a purchase, then raises the level.
    void Buy(UpgradeType type, int32_t& level) {
        // Listeners run inside this call and still read the old level: buying level 4 lets them
        // compute with level 3. Swapping the two lines would hide the lag that the refresh test
        // pins down.
        EventManager::UpgradeBought(type);
        ++level;
    }

    glm::vec3 LanePos(int i) { return lanes[static_cast<std::size_t>(i)].root->transform.position(); }

    std::vector<LaneParts> lanes;
    Scene_Manager* controller = nullptr;
    CurrencyManager* ledger = nullptr;
    PlayerLevelManager* levels = nullptr;
    ProfitUI* profit = nullptr;
    LogCapture quiet;  // the controller logs every showing
};

// Open lane i stands 6.4 times i below the anchor in z. With two lanes open the anchor is z 20, so
// lane 0 moves there from 10 and lane 1 stands at 13.6.
TEST_F(TrafficLaneManager, OpenLanesStandAtTheAnchorForTheirCountSixPointFourApart) {
    ShowMap();
    EXPECT_EQ(LanePos(0), glm::vec3(0.0f, 0.0f, 10.0f));
    EXPECT_TRUE(lanes[0].manager->IsActive());
    EXPECT_FALSE(lanes[1].manager->IsActive());
    EXPECT_TRUE(lanes[0].gate->IsGateActive());
    EXPECT_FALSE(lanes[1].gate->IsGateActive());

    // Sent directly and not through Buy, because the controller raises the lane count itself and
    // Buy would count the lane twice.
    EventManager::UpgradeBought(UpgradeType::Lane);  // the controller opens the second lane
    EXPECT_EQ(sceneData.unlockedLaneCount, 2);
    EXPECT_EQ(LanePos(0), glm::vec3(0.0f, 0.0f, 20.0f));
    EXPECT_NEAR(LanePos(1).z, 20.0f - 6.4f, 1e-5f);
    EXPECT_TRUE(lanes[1].manager->IsActive());
    EXPECT_EQ(LanePos(2), glm::vec3(0.0f)) << "a locked lane is not placed";
}

TEST_F(TrafficLaneManager, ALaneCountWithoutAnAnchorIsReportedAndLeavesTheLaneWhereItIs) {
    // The one anchor left serves a count of one, so the count of two set next has none.
    controller->lanePosition.resize(1);
    sceneData.unlockedLaneCount = 2;
    LogCapture log;
    ShowMap();
    EXPECT_TRUE(log.Contains("no lane anchor"));
    EXPECT_EQ(LanePos(1), glm::vec3(0.0f));
}

struct RefreshCase {
    UpgradeType type;
    // A pointer to member lets one test body read and raise whichever level the case is about.
    int32_t SceneData::*level;
    std::function<float(const SceneData&)> formula;
    std::function<float(const LaneParts&)> laneValue;
    friend std::ostream& operator<<(std::ostream& os, const RefreshCase& c) {
        return os << "upgrade type " << static_cast<int>(c.type);
    }
};

class TrafficLaneRefresh : public TrafficLaneManager, public ::testing::WithParamInterface<RefreshCase> {};

// Starting at level 3, the first purchase leaves the lane at the value for 3 and the second brings
// it to the value for 4, while sceneData already says 5. Showing the map again closes the gap.
TEST_P(TrafficLaneRefresh, APurchaseBringsTheLaneToTheLevelBeforeItAndInitToTheLevelNow) {
    const RefreshCase& c = GetParam();
    sceneData.unlockedLaneCount = 3;  // the spawn interval only moves with three lanes or more
    sceneData.*c.level = 3;
    SceneData at[6];
    for (int32_t l = 3; l <= 5; ++l) {
        // The expected values need the same lane count as sceneData, or the spawn formula would
        // give another result. Indexes 0 to 2 stay unused so that an index equals its level.
        at[l].unlockedLaneCount = 3;
        at[l].*c.level = l;
    }
    // If neighbouring levels gave equal values, a lane one purchase behind could not be told from
    // one that is up to date.
    ASSERT_NE(c.formula(at[3]), c.formula(at[4]));
    ASSERT_NE(c.formula(at[4]), c.formula(at[5]));

    ShowMap();
    EXPECT_EQ(c.laneValue(lanes[0]), c.formula(at[3]));
    Buy(c.type, sceneData.*c.level);  // level 4
    EXPECT_EQ(c.laneValue(lanes[0]), c.formula(at[3])) << "one purchase behind";
    Buy(c.type, sceneData.*c.level);  // level 5
    EXPECT_EQ(c.laneValue(lanes[0]), c.formula(at[4]));
    ShowMap();
    EXPECT_EQ(c.laneValue(lanes[0]), c.formula(at[5])) << "caught up when the map is shown again";
}

INSTANTIATE_TEST_SUITE_P(
    TrafficValues, TrafficLaneRefresh,
    ::testing::Values(
        RefreshCase{UpgradeType::CarSpeed, &SceneData::carSpeedLevel, UpgradeManager::GetCarSpeedValue,
                    [](const LaneParts& p) { return p.cars->CarSpeed(); }},
        RefreshCase{UpgradeType::CarSpawn, &SceneData::carSpawnRateLevel, UpgradeManager::GetCarSpawnValue,
                    [](const LaneParts& p) { return p.cars->CarSpawnRate(); }},
        RefreshCase{UpgradeType::TollSpeed, &SceneData::tollSpeedLevel, UpgradeManager::GetTollSpeedValue,
                    [](const LaneParts& p) { return p.gate->TollSpeed(); }}));

TEST_F(TrafficLaneManager, OtherPurchasesRefreshNoneOfTheThreeValues) {
    sceneData.unlockedLaneCount = 2;
    ShowMap();
    const float speed = lanes[0].cars->CarSpeed();
    const float spawn = lanes[0].cars->CarSpawnRate();
    const float toll = lanes[0].gate->TollSpeed();
    // The levels jump far without an event of their own, so a recomputation set off by one of the
    // other purchases would show as a changed value.
    sceneData.carSpeedLevel = sceneData.carSpawnRateLevel = sceneData.tollSpeedLevel = 12;
    sceneData.cityBuildingsLevel = 4;
    for (UpgradeType t : {UpgradeType::Money, UpgradeType::Lane, UpgradeType::Growth, UpgradeType::Buildings,
                          UpgradeType::Ship, UpgradeType::empty})
        EventManager::UpgradeBought(t);
    EXPECT_EQ(lanes[0].cars->CarSpeed(), speed);
    EXPECT_EQ(lanes[0].cars->CarSpawnRate(), spawn);
    EXPECT_EQ(lanes[0].gate->TollSpeed(), toll);
}

TEST_F(TrafficLaneManager, EachReleasedCarIsPaidOnceWithItsLabelOverTheGate) {
    // Level 20 gives the label an animation speed of 0.5 + 20 * 0.01 = 0.7, checked below.
    sceneData.tollSpeedLevel = 20;
    ShowMap();
    // Set after ShowMap, which would otherwise replace these values with those for the levels.
    cars().SetCarSpeed(2.0f);
    cars().SetCarSpawnRate(1.0f);
    gate().SetTollSpeed(0.1f);
    ASSERT_TRUE(StepUntil([&] { return sceneData.money > 0.0; }, 10.0f));
    EXPECT_DOUBLE_EQ(sceneData.money, 10.0);
    EXPECT_DOUBLE_EQ(levels->GetPlayerData().currentXP, 10.0);
    Animator* anim = profit->gameObject().GetComponent<Animator>();
    EXPECT_EQ(anim->triggerCount(), 1);
    EXPECT_FLOAT_EQ(anim->speed, 0.7f) << "0.5 and 0.01 per toll-speed level";
    EXPECT_EQ(profit->gameObject().GetComponent<Text>()->text.substr(0, 1), "+");

    // In held-open mode too: one payment per car let through.
    BonusMultipliers::isGateBonusActive = true;
    // Starts at one for the car already paid above. That car is put into the set below, so the
    // loop does not count it again.
    int released = 1;
    std::set<const Car*> through;  // cars past the gate on their current trip
    for (const Car* c : cars().ActiveCars())
        if (c->IsTollPassed()) through.insert(c);
    // The label shows each payment once: in a rise of its own or added into one.
    double shownBefore = 0;
    double lastShown = profit->ShownAmount();
    int lastRise = anim->triggerCount();
    for (int frame = 0; frame < 60 * 20; ++frame) {
        Step();
        for (const Car* c : cars().ActiveCars()) {
            if (!c->IsTollPassed())
                through.erase(c);  // a parked car comes back as a new trip
            else if (through.insert(c).second)
                ++released;
        }
        // A new trigger means a new rise has begun, so the amount seen in the frame before was the
        // final one of the old rise. If a label grows from 10 to 20 and then rises anew, 20 is
        // added here.
        if (anim->triggerCount() != lastRise) shownBefore += lastShown;
        lastRise = anim->triggerCount();
        lastShown = profit->ShownAmount();
    }
    EXPECT_GT(released, 10);
    EXPECT_DOUBLE_EQ(sceneData.money, 10.0 * released);
    // Finished rises, the amount on show and the amount still waiting must together equal the
    // money paid, so no payment is dropped or shown twice.
    EXPECT_DOUBLE_EQ(shownBefore + profit->ShownAmount() + profit->WaitingAmount(), 10.0 * released);
    EXPECT_GT(anim->triggerCount(), 1);
}

TEST_F(TrafficLaneManager, WithoutAMapControllerTheLaneRunsAndBillsNobody) {
    // Starts the lane without the controller's InitScene, so the ledger is never handed over and
    // the money stays at zero.
    InitLane();
    cars().SetCarSpeed(2.0f);
    gate().SetTollSpeed(0.1f);
    ASSERT_TRUE(StepUntil([&] { return TollCar() && TollCar()->AtTheToll(); }, 5.0f));
    // Kept in a variable because TollCar() moves on to the next car once this one is released.
    Car* served = TollCar();
    ASSERT_TRUE(StepUntil([&] { return served->IsTollPassed(); }, 2.0f));
    EXPECT_EQ(sceneData.money, 0.0);
    EXPECT_EQ(profit->gameObject().GetComponent<Animator>()->triggerCount(), 1) << "the label still shows";
}

}  // namespace
}  // namespace tk::traffic_test
