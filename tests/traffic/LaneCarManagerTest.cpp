#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "TrafficLane.h"

namespace tk::traffic_test {
namespace {

class TrafficCarFlow : public TrafficLaneTest {
  protected:
    // One frame; true when a car joined the road in it (from the pool or new), even if another left.
    bool StepAndSeeSpawn(LaneCarManager& flow) {
        const std::size_t active = flow.ActiveCars().size();
        const std::size_t pooled = flow.PooledCars().size();
        Step();
        const std::size_t parked = flow.PooledCars().size() > pooled ? 1 : 0;
        return flow.ActiveCars().size() + parked > active;
    }
    bool StepUntilSpawn(float maxSeconds) {
        for (int i = 0; i < static_cast<int>(maxSeconds / kFrame) + 1; ++i)
            if (StepAndSeeSpawn(cars())) return true;
        return false;
    }
    std::vector<double> RecordSpawns(float seconds) {
        std::vector<double> spawns;
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i)
            if (StepAndSeeSpawn(cars())) spawns.push_back(world.time.time);
        return spawns;
    }
};

TEST_F(TrafficCarFlow, ALaneDoesNothingBeforeInitAndItsFirstCarComesWithinTwoSeconds) {
    Step(180);
    EXPECT_EQ(ActiveCount(), 0u);

    InitLane();
    const double start = world.time.time;
    EXPECT_EQ(TollCar(), nullptr);
    ASSERT_TRUE(StepUntil([&] { return ActiveCount() == 1; }, 2.0f + 2 * kFrame));
    EXPECT_LE(world.time.time - start, 2.0 + kFrame);
    Car* first = cars().ActiveCars()[0];
    EXPECT_EQ(TollCar(), first) << "the only car is the toll car";
    EXPECT_TRUE(first->IsTollCar());
    EXPECT_EQ(first->transform().parent(), &lane.spawn->transform);
    EXPECT_NEAR(first->transform().position().x, kSpawnX, 1e-4f);
}

TEST_F(TrafficCarFlow, CarsQueueNoseToTailBehindTheTollCar) {
    InitLane();
    const float step = 0.25f;
    cars().SetCarSpeed(step);
    cars().SetCarSpawnRate(3.0f);  // 1 to 3 s apart: the first six never overlap at the spawn point
    HoldGateWhenACarArrives();

    ASSERT_TRUE(StepUntil([&] { return ActiveCount() == 6; }, 20.0f));
    for (int frame = 0; frame < 60 * 16; ++frame) {
        Step();
        const auto& list = cars().ActiveCars();
        for (std::size_t i = 0; i + 1 < 6; ++i) {
            const float gap = TailX(list[i]) - NoseX(list[i + 1]);
            // The step comes before the distance check, so a car stops up to one step inside 3 units.
            ASSERT_GE(gap, 3.0f - step - 1e-3f) << "car " << i + 1 << " in frame " << frame;
        }
    }
    const auto& list = cars().ActiveCars();
    EXPECT_TRUE(list[0]->AtTheToll());
    for (std::size_t i = 0; i + 1 < 6; ++i) {
        EXPECT_LT(TailX(list[i]) - NoseX(list[i + 1]), 3.0f) << "car " << i + 1 << " stands right behind";
        EXPECT_FALSE(list[i + 1]->AtTheToll());
        EXPECT_FALSE(list[i + 1]->IsTollCar());
    }
}

TEST_F(TrafficCarFlow, TheTollCarStopsWithinTwoUnitsOfTheStopPointAndTheGateIsTold) {
    InitLane();
    cars().SetCarSpeed(0.3f);
    ASSERT_TRUE(StepUntil([&] { return TollCar() && TollCar()->AtTheToll(); }, 10.0f));
    EXPECT_LT(std::abs(NoseX(TollCar()) - kStopX), 2.0f);
    EXPECT_FALSE(gate().IsLowerComplete()) << "the gate has taken the car";
    EXPECT_TRUE(gate().CurrentTween().IsPlaying()) << "the arm is rising";

    const float standingAt = TollCar()->transform().position().x;
    Step(60);
    EXPECT_FLOAT_EQ(TollCar()->transform().position().x, standingAt) << "a car at the toll takes no step";
}

// A toll car whose step carries it over the whole stop window in one frame is caught past it.
class TrafficFastTollCar : public TrafficLaneTest, public ::testing::WithParamInterface<float> {};

TEST_P(TrafficFastTollCar, IsCaughtPastTheStopPointAndSetBackToIt) {
    InitLane();
    cars().SetCarSpeed(GetParam());
    gate().SetTollSpeed(0.05f);
    ASSERT_TRUE(StepUntil([&] { return TollCar() && TollCar()->AtTheToll(); }, 5.0f))
        << "a step of " << GetParam() << " must not carry the car past the gate unseen";
    EXPECT_NEAR(NoseX(TollCar()), kStopX, 1e-3f) << "it stands at the gate";
    EXPECT_FALSE(gate().IsLowerComplete());

    // The lane keeps earning: the gate releases the car and it drives on.
    Car* served = TollCar();
    ASSERT_TRUE(StepUntil([&] { return served->IsTollPassed(); }, 2.0f));
}

INSTANTIATE_TEST_SUITE_P(TrafficWideSteps, TrafficFastTollCar, ::testing::Values(5.0f, 7.0f, 13.0f, 40.0f));

// A queue that stood is let on when the gate releases its toll car: the first car of the standing
// run looks again once the car before it moves, and every car behind it once it moves, so the
// whole queue closes up behind the next toll car.
TEST_F(TrafficCarFlow, AStandingQueueLetOnClosesUpBehindTheNextTollCar) {
    ASSERT_NO_FATAL_FAILURE(QueueEightBehindAHeldGate());
    const std::vector<Car*> queue = cars().ActiveCars();
    std::vector<float> stood;
    for (const Car* car : queue) stood.push_back(NoseX(car));

    gate().CurrentTween().Play();
    ASSERT_TRUE(StepUntil([&] { return TollCar() == queue[1]; }, 10.0f));
    HoldGateWhenACarArrives();  // the next toll car at the gate
    StepSeconds(20.0f);
    for (std::size_t i = 2; i < queue.size(); ++i) {
        EXPECT_GT(NoseX(queue[i]), stood[i] + 2.0f) << "car " << i << " moved up";
        EXPECT_LT(TailX(queue[i - 1]) - NoseX(queue[i]), 3.0f) << "car " << i << " closed up";
        EXPECT_FALSE(queue[i]->ShouldMove()) << "car " << i << " stands again";
    }
}

TEST_F(TrafficCarFlow, AReleasedCarSpeedsAwayAndTheCarBehindBecomesTheTollCar) {
    InitLane();
    cars().SetCarSpeed(0.5f);
    cars().SetCarSpawnRate(1.0f);
    gate().SetTollSpeed(0.5f);
    ASSERT_TRUE(StepUntil([&] { return ActiveCount() >= 2 && TollCar()->AtTheToll(); }, 10.0f));
    Car* first = TollCar();
    Car* second = cars().ActiveCars()[1];
    ASSERT_TRUE(StepUntil([&] { return first->IsTollPassed(); }, 3.0f));
    EXPECT_EQ(TollCar(), second);
    EXPECT_TRUE(second->IsTollCar());
    EXPECT_FALSE(first->IsTollCar());
    EXPECT_FALSE(first->AtTheToll());

    const float before = first->transform().position().x;
    Step();
    EXPECT_NEAR(first->transform().position().x - before, 0.75f, 1e-4f) << "1.5 times the step once released";
}

TEST_F(TrafficCarFlow, WithNobodyBehindTheReleasedCarTheNextCarSpawnedIsTheTollCar) {
    InitLane();
    cars().SetCarSpeed(2.0f);
    cars().SetCarSpawnRate(20.0f);  // 18 to 20 s between cars: the first one is alone
    BonusMultipliers::isGateBonusActive = true;
    ASSERT_TRUE(StepUntil([&] { return ActiveCount() == 1; }, 3.0f));
    Car* first = cars().ActiveCars()[0];
    ASSERT_TRUE(StepUntil([&] { return first->IsTollPassed(); }, 3.0f));
    EXPECT_EQ(TollCar(), nullptr);

    ASSERT_TRUE(StepUntilSpawn(21.0f));
    Car* newest = cars().ActiveCars().back();
    EXPECT_EQ(TollCar(), newest);
    EXPECT_TRUE(newest->IsTollCar());
}

TEST_F(TrafficCarFlow, NoMoreThanTwentySixCarsAndSpawningResumesInTheFrameOneLeaves) {
    InitLane();
    cars().SetCarSpeed(0.5f);
    cars().SetCarSpawnRate(0.1f);  // a car every 0.1 s
    HoldGateWhenACarArrives();
    std::size_t most = 0;
    for (int i = 0; i < 60 * 10; ++i) {
        Step();
        most = std::max(most, ActiveCount());
    }
    EXPECT_EQ(most, 26u);
    EXPECT_TRUE(cars().PooledCars().empty());

    // The released toll car is parked near the exit, and in that very frame the pool gives it back.
    Car* leaving = TollCar();
    cars().ExitToll();
    ASSERT_TRUE(StepUntil([&] { return cars().ActiveCars().front() != leaving; }, 10.0f));
    EXPECT_EQ(ActiveCount(), 26u);
    EXPECT_EQ(cars().ActiveCars().back(), leaving) << "last parked, first reused";
    EXPECT_TRUE(cars().PooledCars().empty());
}

TEST_F(TrafficCarFlow, TheWaitIsDrawnFromTheLastTwoSecondsOfTheIntervalOverThePace) {
    struct Case {
        float spawnRate;
        float multiplier;
        float lo, hi;
    };
    const std::vector<Case> cases = {
        {2.05f, 1.0f, 0.1f, 2.05f},  // the lower bound never falls below 0.1
        {1.0f, 1.0f, 0.1f, 1.0f},
        {8.0f, 1.0f, 6.0f, 8.0f},
        {8.0f, 2.0f, 2.0f, 4.0f},  // a faster pace shortens the interval
    };
    InitLane();
    cars().SetCarSpeed(3.0f);
    BonusMultipliers::isGateBonusActive = true;  // keep the road clear
    ASSERT_TRUE(StepUntilSpawn(3.0f));
    for (const Case& c : cases) {
        cars().SetCarSpawnRate(c.spawnRate);
        BonusMultipliers::finalMultiplier = c.multiplier;
        for (int i = 0; i < 10; ++i) {
            ASSERT_TRUE(StepUntilSpawn(9.0f));
            // The run that just spawned has started the next one, which has drawn its wait.
            EXPECT_GE(cars().WaitTime(), c.lo) << c.spawnRate << " / " << c.multiplier;
            EXPECT_LE(cars().WaitTime(), c.hi) << c.spawnRate << " / " << c.multiplier;
        }
    }
}

TEST_F(TrafficCarFlow, OwedBonusCarsComeEveryFifthOfASecondOnEveryLaneFromOneSharedCount) {
    LaneParts other = BuildLane(world, map, "Lane 2", 1);
    InitLane();
    InitLane(other);
    cars().SetCarSpawnRate(30.0f);  // without bonus cars nothing would follow for half a minute
    other.cars->SetCarSpawnRate(30.0f);
    const int owed = 40;
    BonusMultipliers::bonusCarAmount = owed;

    std::vector<double> spawns[2];
    LaneCarManager* flows[2] = {lane.cars, other.cars};
    int spawned = 0;
    for (int frame = 0; frame < 60 * 8 && BonusMultipliers::bonusCarAmount > 0; ++frame) {
        const std::size_t before[2] = {flows[0]->ActiveCars().size(), flows[1]->ActiveCars().size()};
        Step();
        for (int l = 0; l < 2; ++l) {
            if (flows[l]->ActiveCars().size() > before[l]) {
                spawns[l].push_back(world.time.time);
                ++spawned;
            }
        }
        // Every spawn starts the next run of its lane, and each run takes one car from the count.
        if (BonusMultipliers::bonusCarAmount > 0) {
            ASSERT_EQ(owed - BonusMultipliers::bonusCarAmount, spawned);
        }
    }
    ASSERT_EQ(BonusMultipliers::bonusCarAmount, 0) << "never below zero, and used up";
    EXPECT_GE(spawned, owed);
    EXPECT_LE(spawned, owed + 1) << "only a run started in the same frame as the last one goes without";
    for (int l = 0; l < 2; ++l) {
        ASSERT_GE(spawns[l].size(), 2u) << "both lanes share the bonus cars";
        for (std::size_t i = 1; i < spawns[l].size(); ++i) {
            const double gap = spawns[l][i] - spawns[l][i - 1];
            EXPECT_GE(gap, 0.2 - 1e-4) << "lane " << l;
            EXPECT_LE(gap, 0.2 + kFrame + 1e-4) << "lane " << l;
        }
    }
}

TEST_F(TrafficCarFlow, AParkedCarIsReusedWithItsModelAndNoNewCarIsBuilt) {
    InitLane();
    cars().SetCarSpeed(2.0f);
    cars().SetCarSpawnRate(3.0f);
    BonusMultipliers::isGateBonusActive = true;  // released as soon as it stops
    ASSERT_TRUE(StepUntil([&] { return cars().PooledCars().size() == 1; }, 10.0f));
    Car* parked = cars().PooledCars().back();
    const std::string model = parked->gameObject().name;
    EXPECT_TRUE(parked->gameObject().activeInHierarchy()) << "a parked car stays alive";
    EXPECT_GT(parked->transform().position().y, 1000.0f) << "out of sight";
    EXPECT_FALSE(parked->IsTollPassed());
    EXPECT_FALSE(parked->AtTheToll());
    EXPECT_FALSE(parked->IsTollCar());
    EXPECT_EQ(parked->CarInFront(), nullptr);

    const std::size_t objects = world.objects().size();
    ASSERT_TRUE(StepUntil([&] { return cars().PooledCars().empty(); }, 10.0f));
    EXPECT_EQ(cars().ActiveCars().back(), parked);
    EXPECT_EQ(parked->gameObject().name, model);
    EXPECT_TRUE(parked->gameObject().activeInHierarchy());
    EXPECT_NEAR(parked->transform().position().x, kSpawnX, 1e-3f);
    EXPECT_NEAR(parked->transform().position().y, 0.0f, 1e-3f);
    EXPECT_EQ(world.objects().size(), objects) << "a car from the pool, not a new one";
}

// The lane's queue is the cars' state and their transforms only show it: through spawns, cars
// set back at the gate, releases and parking, every car on the road is drawn where its lane has
// it, and every parked one waits alive, out of sight.
TEST_F(TrafficCarFlow, EveryCarIsDrawnWhereItsLaneHasIt) {
    InitLane();
    cars().SetCarSpeed(5.0f);  // over the stop window in one step: the lane sets the car back
    cars().SetCarSpawnRate(1.5f);
    gate().SetTollSpeed(0.5f);
    bool parked = false, setBack = false;
    for (int frame = 0; frame < 60 * 40; ++frame) {
        Step();
        const CarQueue& queue = cars().Queue();
        ASSERT_EQ(queue.cars(), cars().ActiveCars());
        for (std::size_t i = 0; i < queue.size(); ++i) {
            ASSERT_EQ(queue.car(i)->transform().localPosition(), queue.Position(i))
                << "car " << i << ", frame " << frame;
            if (queue.Phase(i) == CarPhase::AtToll) setBack |= std::abs(NoseX(queue.car(i)) - kStopX) < 1e-3f;
        }
        for (const Car* car : cars().PooledCars()) {
            parked = true;
            ASSERT_TRUE(car->gameObject().activeInHierarchy());
            ASSERT_GT(car->transform().position().y, 1000.0f);
        }
    }
    EXPECT_TRUE(setBack) << "a toll car stood right at the stop point";
    EXPECT_TRUE(parked);
}

TEST_F(TrafficCarFlow, AMissingCarTemplateIsReportedAndTheLaneKeepsTrying) {
    World bare{3};
    GameObject* root = bare.CreateObject("Map");
    LaneParts parts = BuildLane(bare, root, "Lane");
    SceneData record;
    LogCapture log;
    parts.manager->Init(nullptr, record, nullptr);
    for (int i = 0; i < 60 * 3; ++i) bare.Step(kFrame);
    EXPECT_TRUE(log.Contains("is missing"));
    EXPECT_TRUE(parts.cars->ActiveCars().empty());
    EXPECT_EQ(bare.routines().Count(), 1u) << "the chain goes on";
}

// --- one spawn chain per lane

TEST_F(TrafficCarFlow, InitAgainWhileARunIsPendingKeepsOneChain) {
    InitLane();
    ASSERT_TRUE(StepUntil([&] { return ActiveCount() == 1; }, 3.0f));
    EXPECT_EQ(RoutineCount(), 1u);
    for (int i = 0; i < 3; ++i) InitLane();  // the map picked again while it is shown
    EXPECT_EQ(RoutineCount(), 1u);

    cars().SetCarSpawnRate(3.0f);  // 1 to 3 s between cars
    cars().SetCarSpeed(0.3f);
    gate().SetTollSpeed(0.05f);
    ASSERT_TRUE(StepUntilSpawn(9.0f));  // the pending run may still hold a wait drawn at the old rate
    const std::vector<double> spawns = RecordSpawns(30.0f);
    ASSERT_GE(spawns.size(), 5u);
    for (std::size_t i = 1; i < spawns.size(); ++i)
        EXPECT_GE(spawns[i] - spawns[i - 1], 1.0 - kFrame) << "a second chain would spawn closer together";
    EXPECT_EQ(RoutineCount(), 1u);
}

TEST_F(TrafficCarFlow, InitAgainBeforeTheFirstSpawnStartsNoRunOfItsOwn) {
    InitLane();
    InitLane();
    EXPECT_EQ(RoutineCount(), 0u) << "the first scheduled spawn starts the chain";
    ASSERT_TRUE(StepUntil([&] { return ActiveCount() == 1; }, 3.0f));
    EXPECT_EQ(RoutineCount(), 1u);
}

TEST_F(TrafficCarFlow, HidingTheMapStopsTheChainAndShowingItAgainStartsExactlyOne) {
    InitLane();
    ASSERT_TRUE(StepUntil([&] { return ActiveCount() == 1; }, 3.0f));
    Step(10);
    const float noseBefore = NoseX(cars().ActiveCars()[0]);
    map->SetActive(false);
    EXPECT_EQ(RoutineCount(), 0u);
    Step(120);
    EXPECT_EQ(NoseX(cars().ActiveCars()[0]), noseBefore) << "cars stand still while their map is hidden";

    map->SetActive(true);
    InitLane();
    EXPECT_EQ(RoutineCount(), 1u);
    InitLane();
    EXPECT_EQ(RoutineCount(), 1u);
    Step();
    EXPECT_GT(NoseX(cars().ActiveCars()[0]), noseBefore) << "and go on from where they stood";
}

TEST_F(TrafficCarFlow, AFirstSpawnThatFiresWhileHiddenLeavesTheChainToTheNextInit) {
    InitLane();
    map->SetActive(false);
    Step(180);  // the scheduled first spawn runs on the hidden lane
    EXPECT_EQ(RoutineCount(), 0u);
    map->SetActive(true);
    InitLane();
    EXPECT_EQ(RoutineCount(), 1u);
}

}  // namespace
}  // namespace tk::traffic_test
