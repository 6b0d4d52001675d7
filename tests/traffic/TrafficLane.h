#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "content/GameStatics.h"
#include "core/EventManager.h"
#include "core/SceneData.h"
#include "economy/BonusMultipliers.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/tween/TweenManager.h"
#include "platform/Log.h"
#include "traffic/Car.h"
#include "traffic/LaneCarManager.h"
#include "traffic/LaneManager.h"
#include "traffic/Toll.h"

namespace tk::traffic_test {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kSpawnX = 0.0f;
constexpr float kStopX = 60.0f;
constexpr float kExitX = 120.0f;

// Eleven tiny car templates, "Car 0" … "Car 10": a root with a Car and its two markers, 2 units
// before and behind its origin, turned so that its own forward axis runs along world +x.
inline void RegisterCarTemplates(World& world) {
    for (int n = 0; n <= 10; ++n) {
        const std::string name = "Car " + std::to_string(n);
        world.RegisterTemplate(name, [name](World& w) {
            GameObject* root = w.CreateObject(name);
            root->SetActive(false);
            root->transform.SetLocalRotation(QuatFromEuler({0.0f, 90.0f, 0.0f}));
            w.CreateObject("Front", root)->transform.SetLocalPosition({0.0f, 0.0f, 2.0f});
            w.CreateObject("Back", root)->transform.SetLocalPosition({0.0f, 0.0f, -2.0f});
            root->AddComponent<Car>();
            return root;
        });
    }
}

// One lane built by hand: spawn at x 0, stop point at x 60, exit at x 120, and a gate whose
// arm is the moving part of the first of its two models.
struct LaneParts {
    GameObject* root = nullptr;
    GameObject* spawn = nullptr;
    GameObject* stop = nullptr;
    GameObject* exit = nullptr;
    GameObject* gateObject = nullptr;
    GameObject* models[2] = {nullptr, nullptr};
    GameObject* arms[2] = {nullptr, nullptr};
    LaneManager* manager = nullptr;
    LaneCarManager* cars = nullptr;
    Toll* gate = nullptr;
};

inline LaneParts BuildLane(World& world, GameObject* parent, const std::string& name, int laneNo = 0) {
    LaneParts p;
    p.root = world.CreateObject(name, parent);
    p.root->SetActive(false);  // wired completely before anything wakes up
    p.spawn = world.CreateObject("SpawnPos", p.root);
    p.spawn->transform.SetLocalPosition({kSpawnX, 0.0f, 0.0f});
    p.stop = world.CreateObject("StopPoint", p.root);
    p.stop->transform.SetLocalPosition({kStopX, 0.0f, 0.0f});
    p.exit = world.CreateObject("CarDestroyer", p.root);
    p.exit->transform.SetLocalPosition({kExitX, 0.0f, 0.0f});
    p.gateObject = world.CreateObject("Toll", p.root);
    p.gateObject->transform.SetLocalPosition({kStopX + 2.0f, 0.0f, 0.0f});
    for (int i = 0; i < 2; ++i) {
        p.models[i] = world.CreateObject("Model " + std::to_string(i), p.gateObject);
        p.arms[i] = world.CreateObject("Arm", p.models[i]);
    }
    p.gate = p.gateObject->AddComponent<Toll>();
    p.gate->toll = &p.arms[0]->transform;
    p.gate->tollModels = {TollModel{p.models[0], p.arms[0]}, TollModel{p.models[1], p.arms[1]}};
    p.cars = p.root->AddComponent<LaneCarManager>();
    p.cars->spawnPos = &p.spawn->transform;
    p.cars->toll = &p.stop->transform;
    p.cars->carDestroyer = &p.exit->transform;
    p.manager = p.root->AddComponent<LaneManager>();
    p.manager->laneNo = laneNo;
    p.root->SetActive(true);
    return p;
}

inline float NoseX(const Car* car) {
    return car->Front()->position().x;
}
inline float TailX(const Car* car) {
    return car->Back()->position().x;
}
inline float ArmAngle(const GameObject* arm) {
    const float z = arm->transform.localEulerAngles().z;
    return z > 180.0f ? z - 360.0f : z;
}

// A world with one map object holding one lane; statics are reset around every test.
class TrafficLaneTest : public ::testing::Test {
  protected:
    TrafficLaneTest() {
        ResetStatics();
        RegisterCarTemplates(world);
        map = world.CreateObject("Map");
        lane = BuildLane(world, map, "Lane");
    }
    ~TrafficLaneTest() override { ResetStatics(); }

    static void ResetStatics() { ResetGameStatics(); }

    // What the map controller does when it shows the map; no controller, so nobody is billed.
    void InitLane(LaneParts& p) { p.manager->Init(nullptr, sceneData, nullptr); }
    void InitLane() { InitLane(lane); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step(kFrame);
    }
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds / kFrame + 0.5f)); }
    // Steps until the condition holds (checked after each frame); false when it never did.
    bool StepUntil(const std::function<bool()>& done, float maxSeconds) {
        const int frames = static_cast<int>(maxSeconds / kFrame) + 1;
        for (int i = 0; i < frames; ++i) {
            world.Step(kFrame);
            if (done()) return true;
        }
        return false;
    }

    // Holds the arm where it is, so the car standing at the gate stays there.
    void HoldGateWhenACarArrives(float maxSeconds = 30.0f) {
        ASSERT_TRUE(StepUntil([&] { return TollCar() && TollCar()->AtTheToll(); }, maxSeconds));
        gate().CurrentTween().Pause();
    }

    // Eight cars standing nose to tail behind a toll car the gate holds, and no more coming.
    void QueueEightBehindAHeldGate() {
        InitLane();
        cars().SetCarSpeed(0.25f);
        cars().SetCarSpawnRate(3.0f);  // 1 to 3 s apart: the cars never overlap at the spawn point
        HoldGateWhenACarArrives();
        ASSERT_TRUE(StepUntil([&] { return ActiveCount() == 7; }, 30.0f));
        cars().SetCarSpawnRate(10000.0f);  // the one already on its way is the last
        StepSeconds(20.0f);
        ASSERT_EQ(cars().ActiveCars().size(), 8u);
    }

    LaneCarManager& cars() { return *lane.cars; }
    Toll& gate() { return *lane.gate; }
    Car* TollCar() { return lane.cars->CurrentTollCar(); }
    std::size_t ActiveCount() { return lane.cars->ActiveCars().size(); }
    std::size_t RoutineCount() { return world.routines().Count(); }

    World world{12345};
    SceneData sceneData;
    GameObject* map = nullptr;
    LaneParts lane;
};

}  // namespace tk::traffic_test
