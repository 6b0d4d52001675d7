#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "TrafficLane.h"

namespace tk::traffic_test {
namespace {

class TrafficCarFlow : public TrafficLaneTest {
protected:
    // Spawn times (game seconds) of every car that joins the road from now on.
    std::vector<double> RecordSpawns(float seconds, std::size_t* maxActive = nullptr) {
        std::vector<double> spawns;
        std::size_t last = ActiveCount() + cars().PooledCars().size();
        std::size_t seen = ActiveCount();
        const int frames = static_cast<int>(seconds / kFrame);
        for (int i = 0; i < frames; ++i) {
            const std::size_t pooledBefore = cars().PooledCars().size();
            Step();
            // A spawn either adds a car or takes one from the pool; parking moves one the other way.
            const std::size_t now = ActiveCount();
            const std::size_t parked = cars().PooledCars().size() > pooledBefore ? 1 : 0;
            if (now + parked > seen) spawns.push_back(world.time.time);
            seen = now;
            if (maxActive) *maxActive = std::max(*maxActive, now);
        }
        (void)last;
        return spawns;
    }
};

TEST_F(TrafficCarFlow, ALaneDoesNothingBeforeItsFirstCarWhichComesWithinTwoSecondsOfInit) {
    Step(30);
    EXPECT_EQ(ActiveCount(), 0u) << "an uninitialised lane spawns nothing";

    InitLane();
    const double start = world.time.time;
    EXPECT_EQ(TollCar(), nullptr);
    ASSERT_TRUE(StepUntil([&] { return ActiveCount() == 1; }, 2.0f + 2 * kFrame));
    EXPECT_LE(world.time.time - start, 2.0 + kFrame);
    Car* first = cars().ActiveCars()[0];
    EXPECT_EQ(TollCar(), first) << "the only car is the toll car";
    EXPECT_TRUE(first->IsTollCar());
    EXPECT_NEAR(first->transform().position().x, kSpawnX, 1.0f);
}

TEST_F(TrafficCarFlow, CarsQueueNoseToTailAndOnlyTheTollCarStandsAtTheGate) {
    InitLane();
    const float step = 0.25f;
    cars().SetCarSpeed(step);
    cars().SetCarSpawnRate(1.5f);  // a car every 0.1 to 1.5 s
    gate().SetTollSpeed(1000.0f);  // the first car stays at the gate for the whole test

    // Six cars queue well short of the spawn point (6 × 7 units < 60).
    ASSERT_TRUE(StepUntil([&] { return ActiveCount() == 6; }, 20.0f));
    for (int frame = 0; frame < 60 * 20; ++frame) {
        Step();
        const auto& list = cars().ActiveCars();
        for (std::size_t i = 0; i + 1 < std::min<std::size_t>(list.size(), 6); ++i) {
            const float gap = TailX(list[i]) - NoseX(list[i + 1]);
            // Each step is taken before the distance is checked, so a car stops up to one step inside 3 units.
            ASSERT_GE(gap, 3.0f - step - 1e-3f) << "car " << i + 1 << " in frame " << frame;
        }
    }
    const auto& list = cars().ActiveCars();
    ASSERT_GE(list.size(), 6u);
    EXPECT_TRUE(list[0]->AtTheToll());
    for (std::size_t i = 0; i + 1 < 6; ++i) {
        const float gap = TailX(list[i]) - NoseX(list[i + 1]);
        EXPECT_LT(gap, 3.0f) << "car " << i + 1 << " should stand right behind the car ahead";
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
    ASSERT_TRUE(StepUntil([&] { return TollCar() && TollCar()->AtTheToll(); }, 5.0f))
        << "a step of " << GetParam() << " must not carry the car past the gate unseen";
    EXPECT_NEAR(NoseX(TollCar()), kStopX, 1e-3f);
    EXPECT_FALSE(gate().IsLowerComplete());

    // The lane keeps earning: the gate releases the car and it drives away.
    gate().SetTollSpeed(0.05f);
    Car* served = TollCar();
    ASSERT_TRUE(StepUntil([&] { return served->IsTollPassed(); }, 2.0f));
}

INSTANTIATE_TEST_SUITE_P(StepsWiderThanTheWindow, TrafficFastTollCar, ::testing::Values(5.0f, 7.0f, 13.0f, 40.0f));

TEST_F(TrafficCarFlow, AReleasedCarSpeedsAwayAndTheNextCarBecomesTheTollCar) {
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

    const float before = first->transform().position().x;
    Step();
    EXPECT_NEAR(first->transform().position().x - before, 0.75f, 1e-4f) << "1.5 × the step once released";
}

TEST_F(TrafficCarFlow, WhenTheLastCarIsReleasedTheNextSpawnedCarIsTheTollCarAtOnce) {
    InitLane();
    cars().SetCarSpeed(2.0f);
    cars().SetCarSpawnRate(20.0f);  // 18 to 20 s between cars: the first is alone
    BonusMultipliers::isGateBonusActive = true;
    ASSERT_TRUE(StepUntil([&] { return ActiveCount() == 1 && TollCar() && TollCar()->IsTollPassed(); }, 5.0f) ||
                (ActiveCount() == 1 && TollCar() == nullptr));
    EXPECT_EQ(TollCar(), nullptr) << "nobody behind the released car";

    ASSERT_TRUE(StepUntil([&] { return ActiveCount() + cars().PooledCars().size() == 2; }, 25.0f));
    Car* newest = cars().ActiveCars().back();
    EXPECT_EQ(TollCar(), newest);
    EXPECT_EQ(newest->CarInFront(), nullptr);
}

TEST_F(TrafficCarFlow, NoMoreThanTwentySixCarsAndSpawningResumesInTheFrameOneLeaves) {
    InitLane();
    cars().SetCarSpeed(0.5f);
    cars().SetCarSpawnRate(0.1f);   // a car every 0.1 s
    gate().SetTollSpeed(1000.0f);   // nothing gets through
    std::size_t most = 0;
    RecordSpawns(15.0f, &most);
    EXPECT_EQ(most, 26u);
    EXPECT_EQ(ActiveCount(), 26u);
    EXPECT_TRUE(cars().PooledCars().empty());

    // Let the toll car go: it is parked near the exit, and in that very frame a car joins again.
    Car* leaving = TollCar();
    cars().ExitToll();
    bool parked = false;
    for (int i = 0; i < 600 && !parked; ++i) {
        Step();
        if (!leaving->gameObject().activeSelf() || cars().PooledCars().size() == 1) parked = true;
        if (std::find(cars().ActiveCars().begin(), cars().ActiveCars().end(), leaving) == cars().ActiveCars().end())
            parked = true;
        EXPECT_LE(ActiveCount(), 26u);
        if (parked) EXPECT_EQ(ActiveCount(), 26u) << "the spawn waits for no more than the frame the car left in";
    }
    ASSERT_TRUE(parked);
}

TEST_F(TrafficCarFlow, TheWaitIsDrawnFromTheLastTwoSecondsOfTheIntervalOverTheMultiplier) {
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
    ASSERT_TRUE(StepUntil([&] { return ActiveCount() == 1; }, 3.0f));
    for (const Case& c : cases) {
        cars().SetCarSpawnRate(c.spawnRate);
        BonusMultipliers::finalMultiplier = c.multiplier;
        for (int i = 0; i < 20; ++i) {
            const std::size_t before = ActiveCount() + cars().PooledCars().size();
            ASSERT_TRUE(StepUntil([&] { return ActiveCount() + cars().PooledCars().size() > before; }, 10.0f));
            // The run that just spawned has drawn the next wait.
            EXPECT_GE(cars().WaitTime(), c.lo) << c.spawnRate << " / " << c.multiplier;
            EXPECT_LE(cars().WaitTime(), c.hi) << c.spawnRate << " / " << c.multiplier;
        }
    }
}

TEST_F(TrafficCarFlow, OwedBonusCarsComeEveryFifthOfASecondOnEveryLaneFromOneSharedCount) {
    LaneParts other = BuildLane(world, map, "Lane 2", 1);
    InitLane();
    InitLane(other);
    cars().SetCarSpawnRate(30.0f);  // without bonus cars nothing else would come for half a minute
    other.cars->SetCarSpawnRate(30.0f);
    BonusMultipliers::bonusCarAmount = 8;

    auto total = [&] { return ActiveCount() + other.cars->ActiveCars().size(); };
    std::vector<double> spawns;
    std::size_t seen = 0;
    for (int i = 0; i < 60 * 6; ++i) {
        Step();
        if (total() > seen) spawns.push_back(world.time.time);
        seen = total();
        ASSERT_GE(BonusMultipliers::bonusCarAmount, 0);
        if (BonusMultipliers::bonusCarAmount == 0) break;
    }
    ASSERT_EQ(BonusMultipliers::bonusCarAmount, 0);
    // Every spawn starts a run and every run started while cars are owed takes one: eight runs, eight cars.
    EXPECT_EQ(total(), 8u);
    EXPECT_EQ(other.cars->WaitTime(), 0.2f);

    // The cars owed to a lane follow each other 0.2 s apart (real time, within a frame).
    const double firstBoth = spawns.front();
    for (LaneCarManager* flow : {lane.cars, other.cars}) {
        const std::size_t had = flow->ActiveCars().size();
        ASSERT_TRUE(StepUntil([&] { return flow->ActiveCars().size() == had + 1; }, 0.2f + 2 * kFrame))
            << "the run that took the last bonus car waits 0.2 s";
    }
    EXPECT_GT(world.time.time - firstBoth, 0.0);
}

TEST_F(TrafficCarFlow, AParkedCarIsReusedWithItsModelAndNoNewCarIsBuilt) {
    InitLane();
    cars().SetCarSpeed(2.0f);
    cars().SetCarSpawnRate(3.0f);
    BonusMultipliers::isGateBonusActive = true;  // released as soon as it stops
    ASSERT_TRUE(StepUntil([&] { return cars().PooledCars().size() == 1; }, 10.0f));
    Car* parked = cars().PooledCars().back();
    const std::string model = parked->gameObject().name;
    EXPECT_FALSE(parked->gameObject().activeSelf());
    EXPECT_FALSE(parked->IsTollPassed());
    EXPECT_FALSE(parked->AtTheToll());
    EXPECT_EQ(parked->CarInFront(), nullptr);

    const std::size_t objects = world.objects().size();
    ASSERT_TRUE(StepUntil([&] { return cars().PooledCars().empty(); }, 10.0f));
    EXPECT_EQ(cars().ActiveCars().back(), parked);
    EXPECT_EQ(parked->gameObject().name, model);
    EXPECT_TRUE(parked->gameObject().activeInHierarchy());
    EXPECT_NEAR(parked->transform().position().x, kSpawnX, 2.0f + 1e-3f);
    EXPECT_EQ(world.objects().size(), objects) << "a car from the pool, not a new one";
}

// --- one spawn chain per lane

TEST_F(TrafficCarFlow, InitAgainWhileARunIsPendingKeepsOneChain) {
    InitLane();
    cars().SetCarSpawnRate(3.0f);  // 1 to 3 s between cars
    ASSERT_TRUE(StepUntil([&] { return ActiveCount() == 1; }, 3.0f));
    EXPECT_EQ(RoutineCount(), 1u);
    for (int i = 0; i < 3; ++i) InitLane();  // the map picked again while shown
    cars().SetCarSpawnRate(3.0f);
    EXPECT_EQ(RoutineCount(), 1u);

    cars().SetCarSpeed(0.3f);
    gate().SetTollSpeed(0.05f);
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
