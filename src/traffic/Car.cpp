#include "traffic/Car.h"

#include <cmath>

#include "economy/BonusMultipliers.h"
#include "engine/GameObject.h"
#include "platform/Log.h"

namespace tk {

namespace {
constexpr float kMinGap = 3.0f;            // nose to tail
constexpr float kPassedStepFactor = 1.5f;  // a released car speeds away from the gate

// The markers are looked up once; the car reads their positions every frame.
void FindMarkers(GameObject& o, Transform*& front, Transform*& back) {
    if (o.name == "Front") front = &o.transform;
    if (o.name == "Back") back = &o.transform;
    for (GameObject* child : o.children())
        if (child->activeInHierarchy()) FindMarkers(*child, front, back);
}
}  // namespace

void Car::Awake() {
    FindMarkers(gameObject(), front, back);
    // A template without markers still drives; its own origin stands in for the missing one.
    if (!front || !back) {
        Log::Write("Car '" + gameObject().name + "' lacks a " + (front ? "Back" : "Front") + " marker");
        if (!front) front = &transform();
        if (!back) back = &transform();
    }
}

void Car::SetValues(Transform* carInFrontIn) {
    carInFront = carInFrontIn;
}

void Car::Tick(float carSpeed) {
    if (atTheToll) return;
    GoForward(BonusMultipliers::finalMultiplier * carSpeed);
    CheckDistanceWithFrontCar();
}

void Car::GoForward(float step) {
    v3.z = isTollPassed ? step * kPassedStepFactor : step;
    if (shouldMove) transform().Translate(v3);
}

void Car::CheckDistanceWithFrontCar() {
    // The toll car drives up to the gate on its own and never follows anyone again.
    if (!carInFront || isTollCar) {
        shouldMove = true;
        carInFront = nullptr;
        return;
    }
    const float noseX = front->position().x;
    const float tailAheadX = carInFront->position().x;
    const bool tooClose = std::abs(noseX - tailAheadX) < kMinGap;
    const bool overlapping = !isTollPassed && noseX > tailAheadX;
    shouldMove = !(tooClose || overlapping);
}

void Car::TollEnter() {
    if (!atTheToll) atTheToll = true;
}

void Car::TollExit() {
    isTollPassed = true;
    atTheToll = false;
}

void Car::Pooling() {
    carInFront = nullptr;
    isTollPassed = false;
    atTheToll = false;
}

}  // namespace tk
