#pragma once

#include <glm/glm.hpp>

#include "engine/Component.h"

namespace tk {

class Transform;

// One car of a lane. It steps itself forward when its lane ticks it and keeps its distance to the
// car ahead; the lane decides when it is the toll car, when it stops and when it is released.
class Car : public Component {
public:
    void Awake() override;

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

    Transform* carInFront = nullptr;
    bool shouldMove = true;
    glm::vec3 v3{0.0f};
    Transform* front = nullptr;
    Transform* back = nullptr;
    bool isTollPassed = false;
    bool atTheToll = false;
    bool isTollCar = false;
};

}  // namespace tk
