#pragma once

#include <cstdint>

#include "engine/Component.h"

namespace tk {

class CarQueue;
class Transform;

// One car of a lane: its objects are what is drawn, and its Front and Back markers say how long
// it is. While it is on the road its lane's queue holds its moving state (where it is, whether it
// steps, its phase) and steps it with the lane's other cars; what the car tells of itself is read
// from there. A parked car is on no road.
class Car : public Component {
  public:
    void Awake() override;

    Transform* Front() const { return front; }
    Transform* Back() const { return back; }

    bool AtTheToll() const;
    bool IsTollPassed() const;
    bool IsTollCar() const;
    // Whether its next step is taken. A parked car keeps what it had for when it comes back.
    bool ShouldMove() const;
    // The Back marker of the car it follows, or null.
    Transform* CarInFront() const;

  private:
    friend class CarQueue;

    // Its index in the queue it is on, or -1 when it is parked.
    long Index() const;

    Transform* front = nullptr;
    Transform* back = nullptr;
    const CarQueue* queue_ = nullptr;  // the road it is on, while it is on one
    uint32_t ticket_ = 0;              // given by that queue when it joined
    bool parkedMoving_ = true;
};

}  // namespace tk
