#include "traffic/Car.h"

#include "engine/GameObject.h"
#include "platform/Log.h"
#include "traffic/CarQueue.h"

namespace tk {

namespace {

// The markers are looked up once; the lane reads how far they lie from the car's origin.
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

long Car::Index() const {
    if (!queue_) return -1;
    return static_cast<long>(queue_->IndexOf(*this));
}

bool Car::AtTheToll() const {
    const long i = Index();
    return i >= 0 && queue_->Phase(static_cast<std::size_t>(i)) == CarPhase::AtToll;
}

bool Car::IsTollPassed() const {
    const long i = Index();
    return i >= 0 && queue_->Phase(static_cast<std::size_t>(i)) == CarPhase::Passed;
}

bool Car::IsTollCar() const {
    const long i = Index();
    return i >= 0 && queue_->IsTollCar(static_cast<std::size_t>(i));
}

bool Car::ShouldMove() const {
    const long i = Index();
    return i >= 0 ? queue_->Moving(static_cast<std::size_t>(i)) : parkedMoving_;
}

Transform* Car::CarInFront() const {
    const long i = Index();
    if (i <= 0 || queue_->Phase(static_cast<std::size_t>(i)) != CarPhase::Following) return nullptr;
    return queue_->car(static_cast<std::size_t>(i - 1))->Back();
}

}  // namespace tk
