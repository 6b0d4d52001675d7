#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/Component.h"
#include "engine/StdCompat.h"
#include "engine/Transform.h"

namespace tk {

// One car of a lane. It steps itself forward when its lane ticks it and keeps its distance to the
// car ahead; the lane decides when it is the toll car, when it stops and when it is released.
class Car : public Component {
  public:
    void Awake() override;

    // carInFront: the Back marker of the car to follow, or null.
    void SetValues(Transform* carInFront);
    void Tick(float carSpeed);
    // Tick with the pace already applied to the speed: the lane works it out once for all its cars.
    // `flatLane`: a parent the lane has found unturned and unscaled this frame, or null; the cars
    // under it need not ask. Inline, as the cars of every lane step through it each frame.
    void Advance(float step, const Transform* flatLane = nullptr) {
        if (atTheToll) return;
        Transform& t = transform();
        // In an unturned, unscaled lane the cars move and compare in its space: its x is the
        // world's x, less the same offset for every car in it.
        const Transform* lane = t.parent();
        if (lane != flatLane && lane && !lane->IsTranslationOnly()) {
            AdvanceInWorld(step);
            return;
        }
        if (t.localLinearVersion() != linearFor_) FitToHeading();
        if (shouldMove) {
            // A lane's pace rarely changes, so the step turned into the lane is kept for it.
            const float forward = isTollPassed ? step * kPassedStepFactor : step;
            if (bit_cast<uint32_t>(forward) != stepForwardBits_) TurnStep(forward);
            // The lane steps its cars itself: it need not hear of this step (see LaneCarManager).
            t.SetLocalPositionUncounted(t.localPosition() + laneStep_);
        } else if (StillWaiting(t)) {
            return;
        }
        if (!carInFront) {
            shouldMove = true;
            return;
        }
        if (isTollCar) {
            DropLink();
            return;
        }
        if (!aheadCar_ || aheadTransform_->parent() != lane) {
            waitKnown_ = false;
            KeepDistanceInWorld();
            return;
        }
        if (aheadTransform_->localLinearVersion() != aheadCar_->linearFor_) aheadCar_->FitToHeading();
        KeepDistance(t.localPosition().x + frontOffsetX_,
                     aheadTransform_->localPosition().x + aheadCar_->backOffsetX_);
        waitKnown_ = !shouldMove;
        if (waitKnown_) waitedOn_ = {t.localVersion(), aheadTransform_->localVersion()};
    }
    void TollEnter();
    void TollExit();
    void Pooling();

    bool AtTheToll() const { return atTheToll; }
    bool IsTollPassed() const { return isTollPassed; }
    Transform* Front() const { return front; }
    Transform* Back() const { return back; }
    bool IsTollCar() const { return isTollCar; }
    void SetIsTollCar(bool value) {
        isTollCar = value;
        waitKnown_ = false;
    }
    bool ShouldMove() const { return shouldMove; }
    // Whether its last look ahead said wait, and it has not changed since (see Advance).
    bool StandsWaiting() const { return waitKnown_; }
    const Car* AheadCar() const { return aheadCar_; }
    Transform* CarInFront() const { return carInFront; }

  private:
    static constexpr float kMinGap = 3.0f;            // nose to tail
    static constexpr float kPassedStepFactor = 1.5f;  // a released car speeds away from the gate

    // A car that had to wait, in the lane space, waits again while neither it nor the car ahead
    // has changed since: nothing it compared is different. Most of a full lane's queue stands.
    bool StillWaiting(const Transform& mine) const {
        return waitKnown_ && mine.localVersion() == waitedOn_.mine &&
               aheadTransform_->localVersion() == waitedOn_.ahead;
    }
    // The toll car drives up to the gate on its own and never follows anyone again.
    void DropLink() {
        shouldMove = true;
        carInFront = nullptr;
        aheadCar_ = nullptr;
        aheadTransform_ = nullptr;
        waitKnown_ = false;
    }
    // Advance for a car whose parent is turned or scaled: it steps along its own axes and compares
    // world points. A car that stands writes nothing: its pose and those below it stay cached.
    void AdvanceInWorld(float step);
    // Works the marker offsets and the kept step out again for a new local rotation or scale.
    void FitToHeading();
    void TurnStep(float forward);
    void KeepDistanceInWorld();
    void KeepDistance(float noseX, float tailAheadX) {
        const bool tooClose = std::abs(noseX - tailAheadX) < kMinGap;
        const bool overlapping = !isTollPassed && noseX > tailAheadX;
        shouldMove = !(tooClose || overlapping);
    }

    bool shouldMove = true;
    bool isTollPassed = false;
    bool atTheToll = false;
    bool isTollCar = false;
    // Whether the last look ahead, made in the lane space, said wait, and the localVersions of this
    // car and of the car ahead it was made with. Whatever else it read changes only through this
    // class, which forgets it then.
    bool waitKnown_ = false;
    struct {
        uint32_t mine = 0;
        uint32_t ahead = 0;
    } waitedOn_;
    Transform* carInFront = nullptr;
    // The car that owns carInFront as its Back marker, when there is one, and its transform: the
    // two are then compared in the space of their shared parent, the lane, without any world pose.
    Car* aheadCar_ = nullptr;
    const Transform* aheadTransform_ = nullptr;

    // What depends on the car's local rotation and scale alone: the along-the-lane offsets of its
    // markers from its origin, in its parent's space (the markers themselves are fixed parts of
    // the template), and the last step forward turned into the lane, for that distance (its bits:
    // -0 is not +0). `linearFor_` is the localLinearVersion they were worked out for; none at first
    // (no version is that wide).
    uint64_t linearFor_ = std::numeric_limits<uint64_t>::max();
    float frontOffsetX_ = 0.0f;
    float backOffsetX_ = 0.0f;
    uint32_t stepForwardBits_ = 0;
    glm::vec3 laneStep_{0.0f};

    Transform* front = nullptr;
    Transform* back = nullptr;
};

}  // namespace tk
