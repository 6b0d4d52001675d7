#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/PositionDriver.h"

namespace tk {

class Car;
class Transform;

// Where a car of a lane is on its road: behind the car ahead, driving on with nobody to follow
// (the toll car, or the first car of an empty lane), standing at the gate, or released by it.
enum class CarPhase : uint8_t { Following, Leading, AtToll, Passed };

// The moving state of one lane's cars, in the lane's order: index 0 is the oldest (nearest the
// exit), the last the newest. The car a car follows is the one before it. The state lives here as
// flat arrays, and a frame is two plain passes over them (every car steps, then every car looks
// ahead); the cars' transforms are written from it for drawing and never read back, so whatever
// else moves a car's transform is overwritten by its next step. They are written when something
// reads them (the queue drives their positions): a car nobody looks at between two steps costs
// its transform nothing.
//
// Positions are the cars' local positions under the lane's spawn point, and the distance checks
// compare x in that space: for a lane neither turned nor scaled that is the world's x less one
// offset shared by every car. StepInWorld is the same frame for any lane, by the cars' transforms
// and world points, as the cars once stepped themselves: the lane takes it where the space is
// turned or scaled, and the tests step it beside Step.
class CarQueue : private PositionDriver {
  public:
    static constexpr float kMinGap = 3.0f;            // nose to tail
    static constexpr float kPassedStepFactor = 1.5f;  // a released car speeds away from the gate

    CarQueue();
    // The cars still on the road keep where they are.
    ~CarQueue();

    // A car joins at the back, where its transform now stands, following the car before it if
    // there is one. Its first step is taken if its last one before it was parked would have been
    // (a new car's is).
    void Push(Car& car);
    // The oldest car leaves the road and keeps what it had for its next step; the car behind it,
    // if it still followed it, drives on alone.
    void PopFront();
    std::size_t size() const { return cars_.size(); }
    bool empty() const { return cars_.empty(); }
    Car* car(std::size_t i) const { return cars_[i]; }
    const std::vector<Car*>& cars() const { return cars_; }
    // The index of a car of this queue; size() for any other.
    std::size_t IndexOf(const Car& car) const;

    // One frame at `step` units for an unreleased car: every car but the one at the gate steps if
    // it may, then looks at the tail ahead to know whether it may step next frame.
    void Step(float step);
    void StepInWorld(float step);

    CarPhase Phase(std::size_t i) const { return phase_[i]; }
    bool Moving(std::size_t i) const { return moving_[i] != 0; }
    bool IsTollCar(std::size_t i) const { return tollCar_[i] != 0; }
    const glm::vec3& Position(std::size_t i) const { return position_[i]; }

    void SetTollCar(std::size_t i, bool value) {
        tollCar_[i] = value ? 1 : 0;
        Touched(i);
    }
    void EnterToll(std::size_t i) {
        phase_[i] = CarPhase::AtToll;
        Touched(i);
    }
    void ExitToll(std::size_t i) {
        phase_[i] = CarPhase::Passed;
        Touched(i);
    }
    // The car's transform was placed by its lane (set back to the stop point): its state follows.
    void Reread(std::size_t i);

  private:
    bool TakeMoved(uint32_t ticket, glm::vec3& local) override;
    void Forget(uint32_t ticket) override;

    // Car i changed from outside a step: the standing run, if it reached it, now begins behind it.
    void Touched(std::size_t i) { standingFrom_ = std::max(standingFrom_, i + 1); }
    // The steps of car i, `step` units along its heading and a released car's longer one, turned
    // into the lane's space: kept, as a lane's pace rarely changes and its cars never turn.
    void TurnStrides(std::size_t i, float step);
    bool MustWait(std::size_t i, float noseX, float tailAheadX) const {
        const bool tooClose = std::abs(noseX - tailAheadX) < kMinGap;
        const bool overlapping = phase_[i] != CarPhase::Passed && noseX > tailAheadX;
        return tooClose || overlapping;
    }

    // A car knows its index from the ticket it was given when it joined: tickets are handed out
    // in order and the cars leave in order, so the oldest car's ticket is the one of index 0.
    uint32_t firstTicket_ = 0;
    uint32_t nextTicket_ = 0;
    std::vector<Car*> cars_;
    std::vector<Transform*> transforms_;  // null for a car whose objects went while it was queued
    std::vector<glm::vec3> position_;
    // Along the lane, from a car's origin: its nose and its tail (the Front and Back markers).
    std::vector<float> nose_;
    std::vector<float> tail_;
    std::vector<glm::quat> heading_;  // the car's own rotation in the lane
    std::vector<glm::vec3> stride_;
    std::vector<glm::vec3> passedStride_;
    float strideStep_ = std::numeric_limits<float>::quiet_NaN();  // the step the strides are for
    std::vector<CarPhase> phase_;
    std::vector<uint8_t> moving_;
    std::vector<uint8_t> tollCar_;
    // Whether the car stepped since its transform last took its position.
    std::vector<uint8_t> moved_;
    // Whether the car looks ahead in the next frame even if neither it nor the car ahead stepped:
    // it is new, or one of the two was placed.
    std::vector<uint8_t> lookAgain_;
    // The cars from here to the back stood after the last step, each behind one that stood: in the
    // next step none of them moves, and none but the first can find anything new ahead.
    std::size_t standingFrom_ = 0;
};

}  // namespace tk
