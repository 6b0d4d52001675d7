#include "traffic/Car.h"

#include "economy/BonusMultipliers.h"
#include "engine/GameObject.h"
#include "platform/Log.h"

namespace tk {

namespace {

// The markers are looked up once; the car reads their positions every frame.
void FindMarkers(GameObject& o, Transform*& front, Transform*& back) {
    if (o.name == "Front") front = &o.transform;
    if (o.name == "Back") back = &o.transform;
    for (GameObject* child : o.children())
        if (child->activeInHierarchy()) FindMarkers(*child, front, back);
}

// A marker's point in the space of the car's parent, less the car's own position: the marker's
// local position carried up through every level below the car, then the car's scale and rotation.
glm::vec3 OffsetInParent(const Transform& marker, const Transform& car) {
    glm::vec3 p(0.0f);
    const Transform* t = &marker;
    if (t != &car) {
        p = t->localPosition();
        for (t = t->parent(); t && t != &car; t = t->parent())
            p = t->localRotation() * (t->localScale() * p) + t->localPosition();
    }
    if (car.localScale() != glm::vec3(1.0f)) p *= car.localScale();
    if (car.localRotation() != glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) p = car.localRotation() * p;
    return p;
}
}  // namespace

void Car::Awake() {
    step_.self = &transform();
    step_.linearFor = transform().localLinearVersion() - 1;
    FindMarkers(gameObject(), front, back);
    // A template without markers still drives; its own origin stands in for the missing one.
    if (!front || !back) {
        Log::Write("Car '" + gameObject().name + "' lacks a " + (front ? "Back" : "Front") + " marker");
        if (!front) front = &transform();
        if (!back) back = &transform();
    }
}

void Car::SetValues(Transform* carInFrontIn) {
    const Transform* aheadCar = nullptr;
    for (GameObject* o = carInFrontIn ? &carInFrontIn->gameObject() : nullptr; o; o = o->parent()) {
        if (Car* owner = o->GetComponent<Car>()) {
            if (owner->Back() == carInFrontIn) aheadCar = &owner->transform();
            break;
        }
    }
    Link(carInFrontIn, aheadCar);
}

void Car::Follow(Car& ahead) {
    Link(ahead.Back(), &ahead.transform());
}

void Car::Link(Transform* marker, const Transform* aheadCar) {
    carInFront = marker;
    step_.hasCarInFront = marker != nullptr;
    step_.aheadTransform = aheadCar;
    if (aheadCar) step_.aheadLinearFor = aheadCar->localLinearVersion() - 1;
    step_.waitKnown = false;
}

void Car::Tick(float carSpeed) {
    Advance(BonusMultipliers::finalMultiplier * carSpeed);
}

void Car::DropLink() {
    step_.shouldMove = true;
    Link(nullptr, nullptr);
}

void Car::AdvanceInWorld(float step) {
    StepState& s = step_;
    if (s.shouldMove)
        transform().Translate(glm::vec3(0.0f, 0.0f, s.isTollPassed ? step * kPassedStepFactor : step));
    if (DrivesFree()) return;
    s.waitKnown = false;
    KeepDistanceInWorld();
}

void Car::FitToHeading() {
    const Transform& t = transform();
    step_.linearFor = t.localLinearVersion();
    step_.frontOffsetX = OffsetInParent(*front, t).x;
    TurnStep(bit_cast<float>(step_.stepForwardBits));
}

void Car::FitToAhead() {
    const Transform& ahead = *step_.aheadTransform;
    step_.aheadLinearFor = ahead.localLinearVersion();
    step_.aheadBackOffsetX = OffsetInParent(*carInFront, ahead).x;
}

// What Translate works out for a car in an unturned, unscaled lane: its own rotation alone turns
// the step, and its scale does not stretch it.
void Car::TurnStep(float forward) {
    const glm::vec3 ownAxes(0.0f, 0.0f, forward);
    const glm::quat& rotation = transform().localRotation();
    step_.laneStep = rotation == glm::quat(1.0f, 0.0f, 0.0f, 0.0f) ? ownAxes : rotation * ownAxes;
    step_.stepForwardBits = bit_cast<uint32_t>(forward);
}

void Car::KeepDistanceInWorld() {
    KeepDistance(front->position().x, carInFront->position().x);
}

void Car::TollEnter() {
    step_.atTheToll = true;
    step_.waitKnown = false;
}

void Car::TollExit() {
    step_.isTollPassed = true;
    step_.atTheToll = false;
    step_.waitKnown = false;
}

void Car::Pooling() {
    Link(nullptr, nullptr);
    step_.isTollPassed = false;
    step_.atTheToll = false;
}

}  // namespace tk
