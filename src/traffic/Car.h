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
        if (shouldMove)
            GoForward(step, flatLane);
        else if (StillWaiting(flatLane))
            return;
        CheckDistanceWithFrontCar(flatLane);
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
    Transform* CarInFront() const { return carInFront; }

  private:
    static constexpr float kMinGap = 3.0f;            // nose to tail
    static constexpr float kPassedStepFactor = 1.5f;  // a released car speeds away from the gate

    // A car that stands writes nothing: its pose and those below it stay cached.
    void GoForward(float step, const Transform* flatLane) {
        const float forward = isTollPassed ? step * kPassedStepFactor : step;
        Transform& t = transform();
        const Transform* lane = t.parent();
        if (lane && lane != flatLane && !lane->IsTranslationOnly()) {
            t.Translate(glm::vec3(0.0f, 0.0f, forward));
            return;
        }
        // In an unturned, unscaled lane the world step is the lane step (what Translate works out).
        // A lane's pace and a car's heading rarely change, so the turned step is kept for them.
        if (bit_cast<uint32_t>(forward) != stepForwardBits_ || stepVersion_ != t.localLinearVersion())
            TurnStep(forward);
        t.SetLocalPosition(t.localPosition() + laneStep_);
    }
    void TurnStep(float forward);
    void CheckDistanceWithFrontCar(const Transform* flatLane) {
        // The toll car drives up to the gate on its own and never follows anyone again.
        if (!carInFront || isTollCar) {
            shouldMove = true;
            carInFront = nullptr;
            aheadCar_ = nullptr;
            waitKnown_ = false;
            return;
        }
        if (aheadCar_ && SharesLaneSpaceWith(*aheadCar_, flatLane)) {
            // Both in one unturned lane: its x is the world's x, less the same offset for both.
            RefreshMarkerOffsets();
            aheadCar_->RefreshMarkerOffsets();
            const Transform& mine = transform();
            const Transform& ahead = aheadCar_->transform();
            KeepDistance(mine.localPosition().x + frontOffsetX_,
                         ahead.localPosition().x + aheadCar_->backOffsetX_);
            waitKnown_ = !shouldMove;
            waitedOn_ = {mine.localVersion(), ahead.localVersion()};
            return;
        }
        waitKnown_ = false;
        KeepDistanceInWorld();
    }
    // A car that had to wait, in the lane space, waits again while neither it nor the car ahead
    // has changed since: nothing it compared is different. Most of a full lane's queue stands.
    bool StillWaiting(const Transform* flatLane) const {
        if (!waitKnown_ || !flatLane) return false;
        const Transform& mine = transform();
        return mine.parent() == flatLane && mine.localVersion() == waitedOn_.mine &&
               aheadCar_->transform().localVersion() == waitedOn_.ahead;
    }
    void KeepDistanceInWorld();
    void KeepDistance(float noseX, float tailAheadX) {
        const bool tooClose = std::abs(noseX - tailAheadX) < kMinGap;
        const bool overlapping = !isTollPassed && noseX > tailAheadX;
        shouldMove = !(tooClose || overlapping);
    }
    // Where the markers sit from the car's origin, in the space of the car's parent.
    void RefreshMarkerOffsets() {
        if (offsetsFor_ != transform().localLinearVersion()) ComputeMarkerOffsets();
    }
    void ComputeMarkerOffsets();
    bool SharesLaneSpaceWith(const Car& ahead, const Transform* flatLane) const {
        const Transform* lane = transform().parent();
        return lane == ahead.transform().parent() && (!lane || lane == flatLane || lane->IsTranslationOnly());
    }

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
    // The localLinearVersion they were worked out for; none at first (no version is that wide).
    uint64_t offsetsFor_ = std::numeric_limits<uint64_t>::max();
    // Whether the last look ahead, made in the lane space, said wait, and the localVersions of this
    // car and of the car ahead it was made with. Whatever else it read changes only through this
    // class, which forgets it then.
    bool waitKnown_ = false;
    struct {
        uint32_t mine = 0;
        uint32_t ahead = 0;
    } waitedOn_;
    float frontOffsetX_ = 0.0f;
    float backOffsetX_ = 0.0f;

    // The last step forward turned into the lane's space, for that distance (its bits: -0 is not
    // +0) and the localLinearVersion it was turned with; none at first (no version is that wide).
    uint32_t stepForwardBits_ = 0;
    uint64_t stepVersion_ = std::numeric_limits<uint64_t>::max();
    glm::vec3 laneStep_{0.0f};
};

}  // namespace tk
