/*
 * Steps a lane frame by frame and checks the toll gate's cycle: a car stops, the arm rises, the
 * car is released when the raise ends, the arm drops, and a car that came meanwhile is let in.
 * Further tests cover held-open mode, which skips the animation, the choice of the gate model by
 * level, and hiding the map in mid-cycle. Timing is checked as a range, because the arm's pace has
 * a varying part. The bonus multipliers are static state shared with the gate, so tests change
 * them directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ostream>
#include <vector>

#include "TrafficLane.h"

namespace tk::traffic_test {
namespace {

class TrafficTollGate : public TrafficLaneTest {
  protected:
    // The lane runs with quick cars; the gate with the given toll speed.
    void StartLane(float tollSpeed, float carSpeed = 1.0f, float spawnRate = 8.0f) {
        // InitLane goes first so that the values given here are the last ones written.
        InitLane();
        cars().SetCarSpeed(carSpeed);
        cars().SetCarSpawnRate(spawnRate);
        gate().SetTollSpeed(tollSpeed);
    }
    bool StepUntilACarStands(float maxSeconds = 10.0f) {
        // There may be no car at the toll yet, so the pointer is tested before it is used.
        return StepUntil([&] { return TollCar() && TollCar()->AtTheToll(); }, maxSeconds);
    }
    // Frames from the car stopping at the gate to its release.
    int FramesToRelease(Car* car, float maxSeconds = 10.0f) {
        // On a timeout the result is the frame limit and not an error, so callers bound it from
        // above to prove that the car was released.
        int frames = 0;
        while (!car->IsTollPassed() && frames < static_cast<int>(maxSeconds / kFrame)) {
            Step();
            ++frames;
        }
        return frames;
    }
    GameObject* Arm(int model = 0) { return lane.arms[model]; }
};

struct RaiseCase {
    float tollSpeed;
    float multiplier;
    double shortest, longest;  // seconds of game time
    friend std::ostream& operator<<(std::ostream& os, const RaiseCase& c) {
        return os << "toll speed " << c.tollSpeed << " x" << c.multiplier;
    }
};

class TrafficTollRaise : public TrafficTollGate, public ::testing::WithParamInterface<RaiseCase> {};

// A raise takes twice the toll speed in animation time and runs at a pace of 1 + r, or 6m + r
// under a multiplier m above one. r lies between 0 and a quarter of the toll speed, so the test
// can only bound the duration.
TEST_P(TrafficTollRaise, LastsTwiceTheTollSpeedOverTheArmsPace) {
    const RaiseCase c = GetParam();
    BonusMultipliers::finalMultiplier = c.multiplier;
    StartLane(c.tollSpeed, 1.0f, 2.0f);
    for (int car = 0; car < 4; ++car) {
        ASSERT_TRUE(StepUntilACarStands());
        // The pointer is kept because TollCar() names another car after the release.
        Car* standing = TollCar();
        const double seconds = FramesToRelease(standing) * static_cast<double>(kFrame);
        // The raise also advances in the frame the car stops, and its first step may still run at the
        // previous pace: a frame and a half either way.
        EXPECT_GE(seconds, c.shortest - 1.5 * kFrame) << "car " << car;
        EXPECT_LE(seconds, c.longest + 1.5 * kFrame) << "car " << car;
    }
}

// For toll speed 1, r reaches 0.25, giving 2 / 1.25 = 1.6 s to 2 s. Doubling the multiplier gives
// a pace of 12 to 12.25. For toll speed 4, r reaches 1, so the 8 s of animation last between 4 s
// and 8 s.
INSTANTIATE_TEST_SUITE_P(TrafficPaces, TrafficTollRaise,
                         ::testing::Values(RaiseCase{1.0f, 1.0f, 2.0 / 1.25, 2.0},  // 1 + r, r in 0..0.25
                                           RaiseCase{1.0f, 2.0f, 2.0 / 12.25, 2.0 / 12.0},  // 6m + r
                                           RaiseCase{4.0f, 1.0f, 8.0 / 2.0, 8.0}));

TEST_F(TrafficTollGate, TheArmsTimeScaleIsSetEveryFrameFromTheMultiplier) {
    struct Case {
        float multiplier;
        float lo, hi;
    };
    const float tollSpeed = 10.0f;  // a long raise, r in 0..2.5
    StartLane(tollSpeed);
    ASSERT_TRUE(StepUntilACarStands());
    // The ranges are 1 + r for no speed-up and 6m + r above it, for example 6 * 4 = 24 up to 26.5.
    // Going back to 1 at the end shows that the pace also falls during the same raise, which at 20
    // s of animation outlasts these few frames.
    for (const Case& c : std::vector<Case>{
             {1.0f, 1.0f, 3.5f}, {2.0f, 12.0f, 14.5f}, {4.0f, 24.0f, 26.5f}, {1.0f, 1.0f, 3.5f}}) {
        BonusMultipliers::finalMultiplier = c.multiplier;
        Step();
        ASSERT_TRUE(gate().CurrentTween().IsPlaying());
        EXPECT_GE(gate().CurrentTween().timeScale(), c.lo) << c.multiplier;
        EXPECT_LE(gate().CurrentTween().timeScale(), c.hi) << c.multiplier;
    }
}

// The gate is held open by its bonus at any toll speed, or by a toll speed below 0.8 together with
// a multiplier above one. The cases sit on both sides of each condition: 0.8 itself is not fast
// enough, and a multiplier of 4 does not help a gate at 15.
TEST_F(TrafficTollGate, HeldOpenModeFollowsTheGateBonusOrAFastGateUnderAnySpeedUp) {
    struct Case {
        float tollSpeed;
        float multiplier;
        bool gateBonus;
        bool heldOpen;
    };
    const std::vector<Case> cases = {
        {0.79f, 2.0f, false, true}, {0.8f, 2.0f, false, false},  {0.79f, 1.0f, false, false},
        {15.0f, 1.0f, true, true},  {15.0f, 4.0f, false, false},
    };
    for (const Case& c : cases) {
        gate().SetTollSpeed(c.tollSpeed);
        BonusMultipliers::finalMultiplier = c.multiplier;
        BonusMultipliers::isGateBonusActive = c.gateBonus;
        Step();
        EXPECT_EQ(gate().GateAlwaysOpen(), c.heldOpen) << c.tollSpeed << " x" << c.multiplier;
    }
}

TEST_F(TrafficTollGate, HeldOpenReleasesEachCarInTheFrameItStopsWithTheArmLeftUp) {
    BonusMultipliers::isGateBonusActive = true;
    StartLane(15.0f, 0.5f, 1.0f);
    for (int car = 0; car < 3; ++car) {
        // The car is picked while still short of the gate. In this mode it stops and is released
        // within one frame, so waiting to see it stand there could miss it.
        ASSERT_TRUE(StepUntil(
            [&] { return TollCar() && !TollCar()->IsTollPassed() && NoseX(TollCar()) > kStopX - 3.0f; },
            10.0f));
        Car* arriving = TollCar();
        ASSERT_TRUE(StepUntil([&] { return arriving->IsTollPassed(); }, 1.0f));
        EXPECT_LT(std::abs(NoseX(arriving) - kStopX), 2.0f)
            << "released where it stopped, before it moved again";
        EXPECT_TRUE(gate().IsLowerComplete());
        EXPECT_FALSE(gate().CurrentTween().IsActive()) << "no raise, no lowering";
        EXPECT_NEAR(ArmAngle(Arm()), 55.0f, 1e-3f);
        // The arm is drawn from these bits: the turn its angles give, whichever way it is worked out.
        const glm::quat up = QuatFromEuler({0.0f, 0.0f, Toll::kUpAngle});
        EXPECT_EQ(std::memcmp(&Arm()->transform.localRotation(), &up, sizeof up), 0);
    }

    // Once the bonus ends the arm is still up; the next raise turns it from 55 to 55 but takes its time.
    BonusMultipliers::isGateBonusActive = false;
    gate().SetTollSpeed(1.0f);
    ASSERT_TRUE(StepUntilACarStands());
    Car* next = TollCar();
    int frames = 0;
    while (!next->IsTollPassed() && frames < 300) {
        Step();
        ++frames;
        // Asked again after the step, because the arm may start to drop in the frame that releases
        // the car.
        if (!next->IsTollPassed()) {
            ASSERT_NEAR(ArmAngle(Arm()), 55.0f, 1e-2f);
        }
    }
    // Toll speed 1 allows at most a pace of 1.25, so even an arm that is already up holds the car
    // for at least 2 / 1.25 = 1.6 s.
    EXPECT_GE(frames * static_cast<double>(kFrame), 1.6 - 1.5 * kFrame);
    EXPECT_TRUE(StepUntil([&] { return std::abs(ArmAngle(Arm())) < 1e-2f; }, 0.2f))
        << "and then the arm drops";
}

TEST_F(TrafficTollGate, ACarArrivingWhileTheArmDropsWaitsAndIsAdmittedWhenItIsDown) {
    StartLane(0.05f);  // a raise of 0.1 s
    ASSERT_TRUE(StepUntilACarStands());
    Car* first = TollCar();
    // Staying well under the frame limit proves a real release, which is what starts the lowering.
    ASSERT_LT(FramesToRelease(first), 60);
    ASSERT_FALSE(gate().IsLowerComplete()) << "the arm is on its way down";

    // Called by hand, because no real car would reach the gate within the 0.1 s the lowering
    // takes.
    lane.manager->CarArrivedToToll();  // the next car stops during the lowering
    EXPECT_TRUE(gate().IsCarWaiting());
    int frames = 0;
    while (gate().IsCarWaiting() && frames < 60) {
        Step();
        ++frames;
    }
    // The lowering takes 0.1 s of animation time, a little less of game time (1 + r of pace).
    EXPECT_GE(frames, 5);
    EXPECT_LE(frames, 7);
    EXPECT_FALSE(gate().IsLowerComplete()) << "admitted at once: the raise has started";
    EXPECT_TRUE(gate().CurrentTween().IsPlaying());
    // The new raise has begun but not yet moved the arm; the two steps below then lift it.
    EXPECT_NEAR(ArmAngle(Arm()), 0.0f, 1e-3f) << "in the very step the arm came down";
    Step(2);
    EXPECT_GT(ArmAngle(Arm()), 1.0f);
}

struct ModelCase {
    int32_t level;
    bool byPurchase;  // the shop announces a purchase while the level is one below the bought one
    int model;
    friend std::ostream& operator<<(std::ostream& os, const ModelCase& c) {
        return os << (c.byPurchase ? "buying level " : "Init at level ") << c.level;
    }
};

class TrafficTollModel : public TrafficTollGate, public ::testing::WithParamInterface<ModelCase> {};

TEST_P(TrafficTollModel, FollowsTheTollSpeedLevel) {
    const ModelCase c = GetParam();
    // A purchase case starts at level 0, so the first model is shown before the event and a change
    // can only come from the purchase.
    sceneData.tollSpeedLevel = c.byPurchase ? 0 : c.level;
    InitLane();
    EXPECT_EQ(gate().ShownModel(), -1) << "chosen 0.1 s after Init";
    StepSeconds(0.2f);
    if (c.byPurchase) {
        // The event is sent at one level less, as the shop does it. Buying level 9 is therefore
        // judged at level 8 and keeps model 0, while buying level 10 is judged at 9 and brings
        // model 1.
        sceneData.tollSpeedLevel = c.level - 1;
        EventManager::UpgradeBought(UpgradeType::TollSpeed);
        sceneData.tollSpeedLevel = c.level;
    }
    EXPECT_EQ(gate().ShownModel(), c.model);
    EXPECT_TRUE(lane.models[c.model]->activeSelf());
    EXPECT_EQ(gate().toll, &lane.arms[c.model]->transform) << "the arm is the shown model's moving part";
    // The level 50 case is left out, as a level past the range of the models does not hide the
    // others.
    if (c.model == 1 && c.level < 20) {
        EXPECT_FALSE(lane.models[0]->activeSelf());
    }
    if (c.model == 0) {
        EXPECT_FALSE(lane.models[1]->activeSelf());
    }
}

// The second model starts at level 9, so 8 and 9 test the border at Init, and buying 9 and 10
// tests it one level later.
INSTANTIATE_TEST_SUITE_P(TrafficLevels, TrafficTollModel,
                         ::testing::Values(ModelCase{0, false, 0}, ModelCase{8, false, 0},
                                           ModelCase{9, false, 1}, ModelCase{9, true, 0},
                                           ModelCase{10, true, 1}, ModelCase{19, true, 1},
                                           ModelCase{50, false, 1}));

TEST_F(TrafficTollGate, ALevelBeyondTheModelsShowsTheLastAndLeavesTheOthersAlone) {
    sceneData.tollSpeedLevel = 500;
    InitLane();
    StepSeconds(0.2f);
    EXPECT_TRUE(lane.models[1]->activeSelf());
    EXPECT_TRUE(lane.models[0]->activeSelf()) << "left as it was";
    EXPECT_EQ(gate().toll, &lane.arms[1]->transform);
}

TEST_F(TrafficTollGate, AModelWithoutAMovingPartKeepsTheOldArm) {
    // Cleared before InitLane, so the model choice finds no part to switch to. The gate then keeps
    // a usable arm, without which it would release no car.
    gate().tollModels[1].tollMovingPart = nullptr;
    sceneData.tollSpeedLevel = 9;
    InitLane();
    StepSeconds(0.2f);
    EXPECT_TRUE(lane.models[1]->activeSelf());
    EXPECT_FALSE(lane.models[0]->activeSelf());
    EXPECT_EQ(gate().toll, &lane.arms[0]->transform);
}

TEST_F(TrafficTollGate, OnlyATollSpeedPurchaseChoosesTheModelAgain) {
    InitLane();
    StepSeconds(0.2f);
    // Raised without an event: the model must stay until a toll-speed purchase makes the gate read
    // the level again.
    sceneData.tollSpeedLevel = 30;
    for (UpgradeType t :
         {UpgradeType::CarSpeed, UpgradeType::Money, UpgradeType::Lane, UpgradeType::Buildings})
        EventManager::UpgradeBought(t);
    EXPECT_EQ(gate().ShownModel(), 0);
    EventManager::UpgradeBought(UpgradeType::TollSpeed);
    EXPECT_EQ(gate().ShownModel(), 1);

    map->SetActive(false);  // a hidden gate hears nothing
    // Level 0 would bring back model 0 if the hidden gate still listened.
    sceneData.tollSpeedLevel = 0;
    EventManager::UpgradeBought(UpgradeType::TollSpeed);
    EXPECT_EQ(gate().ShownModel(), 1);
}

// --- the gate hidden and shown again

TEST_F(TrafficTollGate, ARaiseInterruptedByHidingTheMapResumesWhereItStopped) {
    StartLane(1.0f);
    ASSERT_TRUE(StepUntilACarStands());
    Car* standing = TollCar();
    Step(30);
    const float angle = ArmAngle(Arm());
    // Makes sure the raise is under way, or an unchanged angle would prove nothing about the
    // pause.
    EXPECT_GT(angle, 5.0f);
    map->SetActive(false);
    Step(300);
    EXPECT_FLOAT_EQ(ArmAngle(Arm()), angle) << "paused while hidden";
    EXPECT_FALSE(standing->IsTollPassed());

    map->SetActive(true);
    // Counts the 30 frames before hiding and those after showing, but not the 300 hidden ones. The
    // sum must fit one raise at toll speed 1, 1.6 s to 2 s; a raise begun afresh would take
    // longer.
    const double seconds = (30 + FramesToRelease(standing)) * static_cast<double>(kFrame);
    EXPECT_GE(seconds, 1.6 - 1.5 * kFrame);
    EXPECT_LE(seconds, 2.0 + 1.5 * kFrame);
}

TEST_F(TrafficTollGate, AFinishedLoweringIsReplayedWhenTheGateIsShownAgain) {
    StartLane(0.05f);
    ASSERT_TRUE(StepUntilACarStands());
    ASSERT_LT(FramesToRelease(TollCar()), 60);
    ASSERT_TRUE(StepUntil([&] { return gate().IsLowerComplete(); }, 1.0f));
    map->SetActive(false);
    // Moves the arm off its resting angle so that a replayed lowering has something to bring back
    // to zero.
    Arm()->transform.SetLocalEulerAngles({0.0f, 0.0f, 30.0f});  // anything that moved the arm meanwhile
    map->SetActive(true);
    Step(10);
    EXPECT_NEAR(ArmAngle(Arm()), 0.0f, 1e-2f) << "the arm dropped once more";
    EXPECT_TRUE(gate().IsLowerComplete());
}

TEST_F(TrafficTollGate, AFinishedRaiseIsNotReplayedSoNoCarAwayFromTheGateIsReleased) {
    StartLane(0.5f, 0.25f, 0.5f);  // a queue of slow cars behind a one-second raise
    ASSERT_TRUE(StepUntilACarStands());
    ASSERT_GE(ActiveCount(), 2u);
    Car* first = TollCar();
    BonusMultipliers::isGateBonusActive =
        true;  // held open when the raise ends: the raise stays the last animation
    ASSERT_LT(FramesToRelease(first), 120);
    // Switched off before the map is hidden, so that a release of the next car could come only
    // from a replayed raise and not from held-open mode.
    BonusMultipliers::isGateBonusActive = false;
    Car* next = TollCar();
    ASSERT_NE(next, nullptr);
    ASSERT_FALSE(next->AtTheToll());

    map->SetActive(false);
    map->SetActive(true);
    cars().SetCarSpeed(0.0f);  // the next car stays where it is, short of the gate
    // Three times the one-second raise, long enough for a replay to reach its end and release
    // whichever car TollCar() names.
    Step(60 * 3);
    EXPECT_FALSE(next->AtTheToll());
    EXPECT_FALSE(next->IsTollPassed()) << "released and billed without standing at the gate";
}

TEST_F(TrafficTollGate, AGateWithoutAnArmSaysSoAndReleasesNothing) {
    // Both have to go, since choosing a model would give the gate an arm again.
    gate().toll = nullptr;
    gate().tollModels.clear();
    LogCapture log;
    StartLane(0.05f);
    ASSERT_TRUE(StepUntilACarStands());
    Car* standing = TollCar();
    // Far longer than the 0.1 s a raise would take here, so a car still held is held for want of
    // an arm.
    Step(120);
    EXPECT_TRUE(log.Contains("no arm"));
    EXPECT_FALSE(standing->IsTollPassed());
}

}  // namespace
}  // namespace tk::traffic_test
