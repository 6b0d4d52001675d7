#include <gtest/gtest.h>

#include "TrafficLane.h"

namespace tk::traffic_test {
namespace {

class TrafficCar : public ::testing::Test {
  protected:
    TrafficCar() { BonusMultipliers::ResetStatics(); }
    ~TrafficCar() override { BonusMultipliers::ResetStatics(); }

    // An inactive root, filled by the test, then woken as a template instance would be.
    GameObject* Root() {
        GameObject* root = world.CreateObject("Car");
        root->SetActive(false);
        root->transform.SetLocalRotation(QuatFromEuler({0.0f, 90.0f, 0.0f}));
        return root;
    }
    GameObject* Marker(const char* name, GameObject* parent, float z) {
        GameObject* o = world.CreateObject(name, parent);
        o->transform.SetLocalPosition({0.0f, 0.0f, z});
        return o;
    }
    // A woken car with its nose 2 units ahead of its origin and its tail 2 behind.
    Car* MarkedCar() {
        GameObject* root = Root();
        Marker("Front", root, 2.0f);
        Marker("Back", root, -2.0f);
        Car* car = root->AddComponent<Car>();
        root->SetActive(true);
        return car;
    }

    World world;
};

TEST_F(TrafficCar, MarkersAreTheLastActiveFrontAndBackInHierarchyOrder) {
    GameObject* root = Root();
    Marker("Front", root, 1.0f);
    GameObject* body = world.CreateObject("Body", root);
    GameObject* nose = Marker("Front", body, 2.5f);  // deeper, but later in the walk
    GameObject* tail = Marker("Back", root, -2.0f);
    GameObject* spare = world.CreateObject("Spare", root);
    spare->SetActive(false);
    Marker("Back", spare, -9.0f);  // inactive: not seen
    Car* car = root->AddComponent<Car>();
    root->SetActive(true);
    EXPECT_EQ(car->Front(), &nose->transform);
    EXPECT_EQ(car->Back(), &tail->transform);
}

TEST_F(TrafficCar, AMissingMarkerIsReportedAndTheCarUsesItsOwnOrigin) {
    GameObject* root = Root();
    Marker("Front", root, 2.0f);
    Car* car = root->AddComponent<Car>();
    LogCapture log;
    root->SetActive(true);
    EXPECT_TRUE(log.Contains("Back"));
    EXPECT_EQ(car->Back(), &root->transform);
}

// A queue of two: the car ahead stands at the gate with its tail at 8, the car behind steps up to
// it, then drives on as the toll car, stands at the gate and is released.
TEST_F(TrafficCar, StepsAlongItsOwnForwardAxisAtThePaceAndHoldsBackBehindTheCarAhead) {
    Car* ahead = MarkedCar();
    Transform& aheadT = ahead->transform();
    aheadT.SetLocalPosition({10.0f, aheadT.localPosition().y, aheadT.localPosition().z});
    Car* car = MarkedCar();
    Transform& t = car->transform();

    CarQueue queue;
    queue.Push(*ahead);
    queue.Push(*car);
    queue.EnterToll(0);
    EXPECT_EQ(car->CarInFront(), ahead->Back());
    EXPECT_EQ(ahead->CarInFront(), nullptr);

    const float step = 2.0f * 0.5f;
    queue.Step(step);  // nose 2 → 3, tail ahead at 8: free
    EXPECT_NEAR(t.position().x, 1.0f, 1e-5f);
    EXPECT_TRUE(car->ShouldMove());
    queue.Step(step);
    queue.Step(step);
    queue.Step(step);  // nose at 6: the gap of 2 stops the next step
    EXPECT_FALSE(car->ShouldMove());
    queue.Step(step);
    EXPECT_NEAR(t.position().x, 4.0f, 1e-5f);
    EXPECT_NEAR(aheadT.position().x, 10.0f, 1e-5f) << "the car at the gate takes no step";

    queue.SetTollCar(1, true);  // the toll car drops its link for good
    queue.Step(step);
    EXPECT_EQ(car->CarInFront(), nullptr);
    EXPECT_TRUE(car->IsTollCar());
    queue.SetTollCar(1, false);
    queue.Step(step);
    EXPECT_NEAR(t.position().x, 5.0f, 1e-5f) << "and drives on freely";

    queue.EnterToll(1);
    EXPECT_TRUE(car->AtTheToll());
    queue.Step(step);
    EXPECT_NEAR(t.position().x, 5.0f, 1e-5f) << "standing at the toll";
    queue.ExitToll(1);
    EXPECT_FALSE(car->AtTheToll());
    EXPECT_TRUE(car->IsTollPassed());
    queue.Step(step);
    EXPECT_NEAR(t.position().x, 6.5f, 1e-5f) << "1.5 times the step once released";

    queue.PopFront();
    EXPECT_FALSE(ahead->AtTheToll()) << "a car off the road is nowhere on it";
    EXPECT_EQ(queue.IndexOf(*ahead), queue.size());
    EXPECT_EQ(queue.IndexOf(*car), 0u);
    EXPECT_TRUE(car->IsTollPassed());
}

// The lane's loop over its arrays, beside the same frames stepped through the cars' transforms
// and the world points of their markers: a lane's life of spawns, overlaps at the spawn point, a
// gate and cars leaving, which must come out the same, to the bit, car for car and frame for frame.
TEST_F(TrafficCar, TheLanesLoopStepsAsTheCarsTransformsWould) {
    constexpr float kLaneX = -37.3f, kGateX = 30.0f + kLaneX, kExitX = 70.0f + kLaneX;
    constexpr int kCars = 8, kGateFrames = 40;
    const int spawnAt[kCars] = {0, 4, 9, 15, 22, 30, 31, 150};
    struct Lane {
        GameObject* root = nullptr;
        std::vector<Car*> built;
        CarQueue queue;
        Car* tollCar = nullptr;
        int arrived = 0;
        int spawned = 0;
    };
    Lane lanes[2];
    for (Lane& l : lanes) {
        l.root = world.CreateObject("Lane");
        l.root->transform.SetLocalPosition({kLaneX, 0.0f, 6.4f});
        for (int n = 0; n < kCars; ++n) {
            Car* car = MarkedCar();
            car->gameObject().SetParent(l.root, false);
            // Of two lengths, and one of them turned a little across the lane.
            if (n % 3 == 2) car->Front()->SetLocalPosition({0.0f, 0.0f, 3.1f});
            if (n == 4) car->transform().SetLocalRotation(QuatFromEuler({0.0f, 80.0f, 0.0f}));
            l.built.push_back(car);
        }
    }
    auto frameOf = [&](Lane& l, int frame, bool inWorld) {
        CarQueue& q = l.queue;
        if (l.spawned < kCars && frame == spawnAt[l.spawned]) {
            q.Push(*l.built[static_cast<std::size_t>(l.spawned++)]);
            if (!l.tollCar) {
                l.tollCar = q.cars().back();
                q.SetTollCar(q.size() - 1, true);
            }
        }
        // A pace that changes halfway, as a booster would change it.
        const float step = frame < 300 ? 0.37f : 0.37f * 2.5f;
        if (inWorld)
            q.StepInWorld(step);
        else
            q.Step(step);
        if (l.tollCar) {
            const std::size_t at = q.IndexOf(*l.tollCar);
            const float noseX = l.tollCar->Front()->position().x;
            if (q.Phase(at) != CarPhase::AtToll && q.Phase(at) != CarPhase::Passed && noseX > kGateX) {
                // Set back to the gate, as the lane does, so that it stands right at it.
                Transform& t = l.tollCar->transform();
                t.SetPosition(t.position() - glm::vec3(noseX - kGateX, 0.0f, 0.0f));
                q.Reread(at);
                q.EnterToll(at);
                l.arrived = frame;
            } else if (q.Phase(at) == CarPhase::AtToll && frame - l.arrived == kGateFrames) {
                q.ExitToll(at);
                q.SetTollCar(at, false);
                l.tollCar = at + 1 < q.size() ? q.car(at + 1) : nullptr;
                if (l.tollCar) q.SetTollCar(at + 1, true);
            }
        }
        if (!q.empty() && q.car(0)->transform().position().x > kExitX) q.PopFront();
    };
    std::size_t most = 0;
    for (int frame = 0; frame < 900; ++frame) {
        frameOf(lanes[0], frame, false);
        frameOf(lanes[1], frame, true);
        const CarQueue& a = lanes[0].queue;
        const CarQueue& b = lanes[1].queue;
        ASSERT_EQ(b.size(), a.size()) << "frame " << frame;
        for (std::size_t i = 0; i < a.size(); ++i) {
            ASSERT_EQ(a.Position(i), b.Position(i)) << "car " << i << ", frame " << frame;
            ASSERT_EQ(a.Moving(i), b.Moving(i)) << "car " << i << ", frame " << frame;
            ASSERT_EQ(a.Phase(i), b.Phase(i)) << "car " << i << ", frame " << frame;
            ASSERT_EQ(a.car(i)->transform().localPosition(), a.Position(i)) << "drawn where it is";
        }
        most = std::max(most, a.size());
    }
    EXPECT_GE(most, 5u) << "a queue formed";
    EXPECT_TRUE(lanes[0].queue.empty()) << "every car went through the gate and left";
    EXPECT_EQ(lanes[0].spawned, kCars);
}

// A queue that stands still behind a car at the gate is not looked at car by car; a car deep in
// it that is changed from outside a step (made the toll car, placed anew) is, and those behind it
// follow, as stepping every car through its transforms has it.
TEST_F(TrafficCar, ACarChangedDeepInAStandingQueueIsLookedAtAgain) {
    struct Case {
        const char* what;
        std::function<void(CarQueue&)> change;
    };
    const Case cases[] = {
        {"made the toll car", [](CarQueue& q) { q.SetTollCar(3, true); }},
        {"set back",
         [](CarQueue& q) {
             Transform& t = q.car(3)->transform();
             t.SetLocalPosition(t.localPosition() - glm::vec3(6.0f, 0.0f, 0.0f));
             q.Reread(3);
         }},
        {"released", [](CarQueue& q) { q.ExitToll(3); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CarQueue queues[2];
        for (CarQueue& q : queues) {
            GameObject* lane = world.CreateObject("Lane");
            for (int n = 0; n < 6; ++n) {
                Car* car = MarkedCar();
                car->gameObject().SetParent(lane, false);
                Transform& t = car->transform();
                t.SetLocalPosition({-6.5f * static_cast<float>(n), 0.0f, 0.0f});  // gaps of 2.5
                q.Push(*car);
            }
            q.EnterToll(0);
        }
        float changedAt = 0.0f;
        for (int frame = 0; frame < 40; ++frame) {
            if (frame == 10) {
                for (CarQueue& q : queues) c.change(q);
                changedAt = queues[0].Position(3).x;
            }
            queues[0].Step(0.5f);
            queues[1].StepInWorld(0.5f);
            for (std::size_t i = 0; i < 6; ++i) {
                ASSERT_EQ(queues[0].Position(i), queues[1].Position(i)) << "car " << i << ", frame " << frame;
                ASSERT_EQ(queues[0].Moving(i), queues[1].Moving(i)) << "car " << i << ", frame " << frame;
                ASSERT_EQ(queues[0].Phase(i), queues[1].Phase(i)) << "car " << i << ", frame " << frame;
            }
            if (frame == 9) {
                for (std::size_t i = 1; i < 6; ++i)
                    ASSERT_FALSE(queues[0].Moving(i)) << "car " << i << " stands";
            }
        }
        EXPECT_GT(queues[0].Position(3).x, changedAt + 2.0f) << "the changed car drove on";
    }
}

// The step turned into the car's heading is kept between frames: a new pace and a released car's
// faster step each turn it anew, to exactly what turning it every frame gives, whatever the heading.
TEST_F(TrafficCar, ANewPaceOrHeadingTurnsTheStepAnew) {
    for (const float heading : {90.0f, 30.0f, 0.0f}) {
        SCOPED_TRACE(heading);
        Car* car = MarkedCar();
        Transform& t = car->transform();
        t.SetLocalRotation(QuatFromEuler({0.0f, heading, 0.0f}));
        CarQueue queue;
        queue.Push(*car);
        auto expectStep = [&](float step, const char* what) {
            const glm::vec3 before = t.localPosition();
            const float forward = (car->IsTollPassed() ? 1.5f : 1.0f) * step;
            queue.Step(step);
            EXPECT_EQ(t.localPosition(), before + t.localRotation() * glm::vec3(0.0f, 0.0f, forward)) << what;
        };
        expectStep(0.3f, "the first step");
        expectStep(0.3f, "the same step again");
        expectStep(1.2f, "a new pace");
        queue.ExitToll(0);
        expectStep(1.2f, "released: one and a half steps");
        expectStep(0.3f, "released, at the old pace");
    }
}

}  // namespace
}  // namespace tk::traffic_test
