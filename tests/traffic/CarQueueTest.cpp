#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "TrafficLane.h"
#include "traffic/CarQueue.h"

namespace tk::traffic_test {
namespace {

template <typename T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Cars under a lane moved off the origin, and beside each car a plain copy of it placed by hand
// where the queue says the car is: what a read of the car's objects would give had every step
// been written into its transform at once.
class CarQueueLane : public ::testing::Test {
  protected:
    CarQueueLane() {
        BonusMultipliers::ResetStatics();
        lane = Lane();
        plainLane = Lane();
    }
    ~CarQueueLane() override { BonusMultipliers::ResetStatics(); }

    GameObject* Lane() {
        GameObject* o = world.CreateObject("Lane");
        o->transform.SetLocalPosition({-37.3f, 0.0f, 6.4f});
        return o;
    }
    GameObject* Body(GameObject* parent, float x) {
        GameObject* root = world.CreateObject("Car", parent);
        root->SetActive(false);
        root->transform.SetLocalRotation(QuatFromEuler({0.0f, 90.0f, 0.0f}));
        root->transform.SetLocalPosition({x, 0.0f, 0.0f});
        world.CreateObject("Front", root)->transform.SetLocalPosition({0.0f, 0.0f, 2.0f});
        world.CreateObject("Back", root)->transform.SetLocalPosition({0.0f, 0.0f, -2.0f});
        return root;
    }
    // A car turned to run along +x at `x` on the lane, its nose 2 ahead of its origin and its
    // tail 2 behind, and its plain copy.
    Car* AddCar(float x) {
        plain.push_back(Body(plainLane, x));
        GameObject* root = Body(lane, x);
        Car* car = root->AddComponent<Car>();
        root->SetActive(true);
        cars.push_back(car);
        return car;
    }
    GameObject* CopyOf(const Car* car) const {
        return plain[static_cast<std::size_t>(std::find(cars.begin(), cars.end(), car) - cars.begin())];
    }
    void PlaceCopies(const CarQueue& queue) {
        for (std::size_t i = 0; i < queue.size(); ++i)
            CopyOf(queue.car(i))->transform.SetLocalPosition(queue.Position(i));
    }
    // Every read a frame makes of a car's objects gives the bits of its copy's.
    void ExpectReadsAsWritten(const Car* car, const char* when) {
        const GameObject* copy = CopyOf(car);
        const Transform& nose = *car->Front();
        const Transform& plainNose = copy->FindChild("Front")->transform;
        EXPECT_TRUE(SameBits(nose.PeekPosition(), plainNose.PeekPosition()))
            << when << ": the nose peeked at";
        EXPECT_TRUE(SameBits(car->Back()->position(), copy->FindChild("Back")->transform.position()))
            << when << ": the tail";
        EXPECT_TRUE(SameBits(nose.WorldMatrix(), plainNose.WorldMatrix())) << when << ": the nose drawn";
        EXPECT_TRUE(SameBits(car->transform().localPosition(), copy->transform.localPosition()))
            << when << ": the car's own place";
    }

    World world;
    GameObject* lane = nullptr;
    GameObject* plainLane = nullptr;
    std::vector<Car*> cars;
    std::vector<GameObject*> plain;
};

// A step only notes who moved: the cars' objects take their places when read, whether a car was
// read the frame before, several frames ago or never, and whatever it reads first.
TEST_F(CarQueueLane, ACarsObjectsReadBetweenStepsAreWhereItsQueuePutIt) {
    CarQueue queue;
    for (int n = 0; n < 5; ++n) queue.Push(*AddCar(-9.0f * static_cast<float>(n)));
    queue.SetTollCar(0, true);
    for (int frame = 0; frame < 120; ++frame) {
        if (frame == 40) queue.EnterToll(0);  // the others close up behind it and stand
        if (frame == 80) queue.ExitToll(0);
        queue.Step(0.37f);
        PlaceCopies(queue);
        // Car i is read every (i + 1)th frame: the oldest each frame, the newest now and then.
        for (std::size_t i = 0; i < queue.size(); ++i)
            if (frame % static_cast<int>(i + 1) == 0) ExpectReadsAsWritten(queue.car(i), "between steps");
    }
}

TEST_F(CarQueueLane, ACarLeavingTheRoadTakesItsLastStepAndIsItsOwnAgain) {
    CarQueue queue;
    Car* leaving = AddCar(0.0f);
    queue.Push(*leaving);
    queue.Push(*AddCar(-9.0f));
    queue.Step(0.37f);
    queue.Step(0.37f);  // nothing read in between
    PlaceCopies(queue);
    queue.PopFront();
    ExpectReadsAsWritten(leaving, "off the road");

    leaving->transform().SetLocalPosition({0.0f, 500.0f, 0.0f});  // parked
    queue.Step(0.37f);
    EXPECT_EQ(leaving->transform().localPosition(), glm::vec3(0.0f, 500.0f, 0.0f))
        << "its old queue moves it no more";
    EXPECT_EQ(leaving->Front()->position(), glm::vec3(-37.3f, 500.0f, 6.4f) + glm::vec3(2.0f, 0.0f, 0.0f));
}

TEST_F(CarQueueLane, AQueueThatGoesFirstLeavesItsCarsWhereTheyStood) {
    auto queue = std::make_unique<CarQueue>();
    for (int n = 0; n < 3; ++n) queue->Push(*AddCar(-9.0f * static_cast<float>(n)));
    queue->Step(0.37f);
    queue->Step(0.37f);
    PlaceCopies(*queue);
    queue.reset();
    for (const Car* car : cars) ExpectReadsAsWritten(car, "its queue gone");
    cars[0]->transform().SetLocalPosition({4.0f, 0.0f, 0.0f});
    EXPECT_EQ(cars[0]->transform().localPosition(), glm::vec3(4.0f, 0.0f, 0.0f)) << "its own again";
}

// A car that does not step keeps its place to the bit, a negative zero included: a step that
// added nothing to it would make that zero positive.
TEST_F(CarQueueLane, ACarThatStandsKeepsItsPlaceToTheBit) {
    struct Case {
        const char* what;
        void (*stand)(CarQueue&);
    };
    const Case cases[] = {
        {"at the gate", [](CarQueue& q) { q.EnterToll(1); }},
        {"behind a car too close", [](CarQueue&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CarQueue queue;
        queue.Push(*AddCar(3.5f));
        queue.Push(*AddCar(-1.0f));
        queue.EnterToll(0);
        c.stand(queue);
        queue.Step(0.37f);
        Transform& standing = queue.car(1)->transform();
        standing.SetLocalPosition({-0.0f, 0.0f, 0.0f});
        queue.Reread(1);
        for (int frame = 0; frame < 3; ++frame) {
            queue.Step(0.37f);
            EXPECT_TRUE(std::signbit(queue.Position(1).x)) << "frame " << frame;
            EXPECT_TRUE(std::signbit(standing.localPosition().x)) << "frame " << frame;
        }
    }
}

}  // namespace
}  // namespace tk::traffic_test
