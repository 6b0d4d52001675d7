#pragma once

#include <cstdint>

#include "engine/Component.h"

namespace tk {

class Transform;

// One car of a lane. It steps itself forward when its lane ticks it and keeps its distance to the
// car ahead; the lane decides when it is the toll car, when it stops and when it is released.
class Car : public Component {
  public:
    void Awake() override;

    // carInFront: the Back marker of the car to follow, or null.
    void SetValues(Transform* carInFront);
    void Tick(float carSpeed);
    void TollEnter();
    void TollExit();
    void Pooling();

    bool AtTheToll() const { return atTheToll; }
    bool IsTollPassed() const { return isTollPassed; }
    Transform* Front() const { return front; }
    Transform* Back() const { return back; }
    bool IsTollCar() const { return isTollCar; }
    void SetIsTollCar(bool value) { isTollCar = value; }
    bool ShouldMove() const { return shouldMove; }
    Transform* CarInFront() const { return carInFront; }

  private:
    void GoForward(float step);
    void CheckDistanceWithFrontCar();
    // Where the markers sit from the car's origin, in the space of the car's parent.
    void RefreshMarkerOffsets();
    bool SharesLaneSpaceWith(const Car& ahead) const;

    Transform* carInFront = nullptr;
    // The car that owns carInFront as its Back marker, when there is one: the two are then
    // compared in the space of their shared parent, the lane, without any world pose.
    Car* aheadCar_ = nullptr;
    bool shouldMove = true;
    Transform* front = nullptr;
    Transform* back = nullptr;
    bool isTollPassed = false;
    bool atTheToll = false;
    bool isTollCar = false;

    // Along-the-lane offsets of the markers, valid for one local rotation and scale of the car
    // (the markers themselves are fixed parts of the template).
    bool offsetsValid_ = false;
    uint32_t offsetsVersion_ = 0;
    float frontOffsetX_ = 0.0f;
    float backOffsetX_ = 0.0f;
};

}  // namespace tk
