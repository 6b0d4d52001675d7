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
    aheadCar_ = nullptr;
    if (!carInFront) return;
    for (GameObject* o = &carInFront->gameObject(); o; o = o->parent()) {
        if (Car* owner = o->GetComponent<Car>()) {
            if (owner->Back() == carInFront) aheadCar_ = owner;
            break;
        }
    }
}

void Car::Tick(float carSpeed) {
    if (atTheToll) return;
    GoForward(BonusMultipliers::finalMultiplier * carSpeed);
    CheckDistanceWithFrontCar();
}

void Car::GoForward(float step) {
    // A car that stands writes nothing: its pose and those below it stay cached.
    if (!shouldMove) return;
    const glm::vec3 ownAxes(0.0f, 0.0f, isTollPassed ? step * kPassedStepFactor : step);
    Transform& t = transform();
    const Transform* lane = t.parent();
    if (lane && !lane->IsTranslationOnly()) {
        t.Translate(ownAxes);
        return;
    }
    // In an unturned, unscaled lane the world step is the lane step (what Translate works out).
    const glm::quat& rotation = t.localRotation();
    t.SetLocalPosition(t.localPosition() +
                       (rotation == glm::quat(1.0f, 0.0f, 0.0f, 0.0f) ? ownAxes : rotation * ownAxes));
}

void Car::RefreshMarkerOffsets() {
    const Transform& t = transform();
    if (offsetsValid_ && offsetsVersion_ == t.localLinearVersion()) return;
    offsetsValid_ = true;
    offsetsVersion_ = t.localLinearVersion();
    frontOffsetX_ = OffsetInParent(*front, t).x;
    backOffsetX_ = OffsetInParent(*back, t).x;
}

bool Car::SharesLaneSpaceWith(const Car& ahead) const {
    const Transform* lane = transform().parent();
    return lane == ahead.transform().parent() && (!lane || lane->IsTranslationOnly());
}

void Car::CheckDistanceWithFrontCar() {
    // The toll car drives up to the gate on its own and never follows anyone again.
    if (!carInFront || isTollCar) {
        shouldMove = true;
        carInFront = nullptr;
        aheadCar_ = nullptr;
        return;
    }
    float noseX, tailAheadX;
    if (aheadCar_ && SharesLaneSpaceWith(*aheadCar_)) {
        // Both in one unturned lane: its x is the world's x, less the same offset for both.
        RefreshMarkerOffsets();
        aheadCar_->RefreshMarkerOffsets();
        noseX = transform().localPosition().x + frontOffsetX_;
        tailAheadX = aheadCar_->transform().localPosition().x + aheadCar_->backOffsetX_;
    } else {
        noseX = front->position().x;
        tailAheadX = carInFront->position().x;
    }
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
    aheadCar_ = nullptr;
    isTollPassed = false;
    atTheToll = false;
}

}  // namespace tk
