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

TEST_F(TrafficCar, StepsAlongItsOwnForwardAxisAtThePaceAndHoldsBackBehindTheCarAhead) {
    Car* ahead = MarkedCar();
    GameObject* aheadRoot = &ahead->gameObject();
    aheadRoot->transform.SetLocalPosition(
        {10.0f, aheadRoot->transform.localPosition().y, aheadRoot->transform.localPosition().z});

    Car* car = MarkedCar();
    GameObject* root = &car->gameObject();
    car->SetValues(ahead->Back());

    BonusMultipliers::finalMultiplier = 2.0f;
    car->Tick(0.5f);  // nose 2 → 3, tail ahead at 8: free
    EXPECT_NEAR(root->transform.position().x, 1.0f, 1e-5f);
    EXPECT_TRUE(car->ShouldMove());
    car->Tick(0.5f);
    car->Tick(0.5f);
    car->Tick(0.5f);  // nose at 6: the gap of 2 stops the next step
    EXPECT_FALSE(car->ShouldMove());
    car->Tick(0.5f);
    EXPECT_NEAR(root->transform.position().x, 4.0f, 1e-5f);

    car->SetIsTollCar(true);  // the toll car drops its link for good
    car->Tick(0.5f);
    EXPECT_EQ(car->CarInFront(), nullptr);
    car->SetIsTollCar(false);
    car->Tick(0.5f);
    EXPECT_NEAR(root->transform.position().x, 5.0f, 1e-5f) << "and drives on freely";

    car->TollEnter();
    car->Tick(0.5f);
    EXPECT_NEAR(root->transform.position().x, 5.0f, 1e-5f) << "standing at the toll";
    car->TollExit();
    EXPECT_FALSE(car->AtTheToll());
    car->Tick(0.5f);
    EXPECT_NEAR(root->transform.position().x, 6.5f, 1e-5f) << "1.5 times the step once released";
}

// The lane links a new car to the one before it directly; that must be the link SetValues finds
// from the Back marker, step for step.
TEST_F(TrafficCar, FollowingACarIsTheLinkItsBackMarkerGives) {
    auto pair = [&] {
        Car* ahead = MarkedCar();
        Transform& t = ahead->transform();
        t.SetLocalPosition({9.0f, t.localPosition().y, t.localPosition().z});
        return std::pair{ahead, MarkedCar()};
    };
    auto [aheadA, byMarker] = pair();
    auto [aheadB, byCar] = pair();
    byMarker->SetValues(aheadA->Back());
    byCar->Follow(*aheadB);
    EXPECT_EQ(byCar->CarInFront(), aheadB->Back());
    BonusMultipliers::finalMultiplier = 1.0f;
    for (int frame = 0; frame < 12; ++frame) {
        if (frame == 6) {  // the car ahead creeps on
            aheadA->Tick(0.5f);
            aheadB->Tick(0.5f);
        }
        byMarker->Tick(0.5f);
        byCar->Tick(0.5f);
        EXPECT_EQ(byCar->transform().localPosition(), byMarker->transform().localPosition()) << frame;
        EXPECT_EQ(byCar->ShouldMove(), byMarker->ShouldMove()) << frame;
    }
    EXPECT_FALSE(byCar->ShouldMove()) << "it came up behind the car ahead";
}

// The step turned into the car's heading is kept between frames: a new pace, a released car's
// faster step and a new heading each turn it anew, to exactly what turning it every frame gives.
TEST_F(TrafficCar, ANewPaceOrHeadingTurnsTheStepAnew) {
    Car* car = MarkedCar();
    Transform& t = car->transform();
    auto expectStep = [&](float pace, float speed, const char* what) {
        BonusMultipliers::finalMultiplier = pace;
        const glm::vec3 before = t.localPosition();
        const float forward = (car->IsTollPassed() ? 1.5f : 1.0f) * (pace * speed);
        car->Tick(speed);
        EXPECT_EQ(t.localPosition(), before + t.localRotation() * glm::vec3(0.0f, 0.0f, forward)) << what;
    };
    expectStep(1.0f, 0.3f, "the first step");
    expectStep(1.0f, 0.3f, "the same step again");
    expectStep(4.0f, 0.3f, "a new pace");
    car->TollExit();
    expectStep(4.0f, 0.3f, "released: one and a half steps");
    t.SetLocalRotation(QuatFromEuler({0.0f, 30.0f, 0.0f}));
    expectStep(4.0f, 0.3f, "a new heading");
    t.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    expectStep(4.0f, 0.3f, "straight ahead");
}

// A car that had to wait in its lane is not looked at again while nothing it compared has
// changed; anything that moves, scales or re-links either car makes it look again.
TEST_F(TrafficCar, AWaitingCarLooksAgainWhenItOrTheCarAheadChanges) {
    auto setX = [](Car& c, float dx) {
        glm::vec3 p = c.transform().localPosition();
        p.x += dx;
        c.transform().SetLocalPosition(p);
    };
    struct Case {
        const char* what;
        std::function<void(Car& car, Car& ahead, Car& far)> change;
    };
    const Case cases[] = {
        {"the car ahead moved on", [&](Car&, Car& ahead, Car&) { setX(ahead, 5.0f); }},
        {"the car ahead shrank",
         [](Car&, Car& ahead, Car&) { ahead.transform().SetLocalScale(glm::vec3(0.1f)); }},
        {"this car was set back", [&](Car& car, Car&, Car&) { setX(car, -5.0f); }},
        {"this car shrank", [](Car& car, Car&, Car&) { car.transform().SetLocalScale(glm::vec3(0.1f)); }},
        {"this car follows another", [](Car& car, Car&, Car& far) { car.SetValues(far.Back()); }},
        {"this car became the toll car", [](Car& car, Car&, Car&) { car.SetIsTollCar(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* lane = world.CreateObject("Lane");
        auto carAt = [&](float x) {
            Car* car = MarkedCar();
            car->gameObject().SetParent(lane, false);
            setX(*car, x);
            return car;
        };
        Car* far = carAt(100.0f);
        Car* ahead = carAt(10.0f);  // tail at 8
        Car* car = carAt(4.0f);     // nose at 6: 2 short of the gap it keeps
        car->SetValues(ahead->Back());
        const Transform* flat = &lane->transform;
        car->Advance(0.5f, flat);
        car->Advance(0.5f, flat);
        ASSERT_FALSE(car->ShouldMove());
        car->Advance(0.5f, flat);
        ASSERT_FALSE(car->ShouldMove()) << "nothing changed: it still waits";
        c.change(*car, *ahead, *far);
        car->Advance(0.5f, flat);
        EXPECT_TRUE(car->ShouldMove());
    }
}

}  // namespace
}  // namespace tk::traffic_test
