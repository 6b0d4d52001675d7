#pragma once

#include <cmath>
#include <cstdint>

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
    // SetValues with that car's own Back marker, when the car is at hand: the marker's owner
    // need not be searched for.
    void Follow(Car& ahead);
    void Tick(float carSpeed);
    // Tick with the pace already applied to the speed: the lane works it out once for all its cars.
    // `flatLane`: a parent the lane has found unturned and unscaled this frame, or null; the cars
    // under it need not ask. Inline, as the cars of every lane step through it each frame.
    void Advance(float step, const Transform* flatLane = nullptr) {
        StepState& s = step_;
        if (s.atTheToll) return;
        Transform& t = *s.self;
        // In an unturned, unscaled lane the cars move and compare in its space: its x is the
        // world's x, less the same offset for every car in it.
        const Transform* lane = t.parent();
        if (lane != flatLane && lane && !lane->IsTranslationOnly()) {
            AdvanceInWorld(step);
            return;
        }
        if (t.localLinearVersion() != s.linearFor) FitToHeading();
        if (s.shouldMove) {
            // A lane's pace rarely changes, so the step turned into the lane is kept for it.
            const float forward = s.isTollPassed ? step * kPassedStepFactor : step;
            if (bit_cast<uint32_t>(forward) != s.stepForwardBits) TurnStep(forward);
            // The lane steps its cars itself: it need not hear of this step (see LaneCarManager).
            t.SetLocalPositionUncounted(t.localPosition() + s.laneStep);
        } else if (StillWaiting(t)) {
            return;
        }
        if (DrivesFree()) return;
        const Transform* ahead = s.aheadTransform;
        if (!ahead || ahead->parent() != lane) {
            s.waitKnown = false;
            KeepDistanceInWorld();
            return;
        }
        if (ahead->localLinearVersion() != s.aheadLinearFor) FitToAhead();
        KeepDistance(t.localPosition().x + s.frontOffsetX, ahead->localPosition().x + s.aheadBackOffsetX);
        s.waitKnown = !s.shouldMove;
        if (s.waitKnown) {
            s.waitedOnMine = t.localVersion();
            s.waitedOnAhead = ahead->localVersion();
        }
    }
    // Asks the memory for what Advance reads of the car: the lanes walk cars scattered over the heap.
    void PrefetchState() const { __builtin_prefetch(&step_); }
    void TollEnter();
    void TollExit();
    void Pooling();

    bool AtTheToll() const { return step_.atTheToll; }
    bool IsTollPassed() const { return step_.isTollPassed; }
    Transform* Front() const { return front; }
    Transform* Back() const { return back; }
    bool IsTollCar() const { return step_.isTollCar; }
    void SetIsTollCar(bool value) {
        step_.isTollCar = value;
        step_.waitKnown = false;
    }
    bool ShouldMove() const { return step_.shouldMove; }
    // Whether its last look ahead said wait, and it has not changed since (see Advance).
    bool StandsWaiting() const { return step_.waitKnown; }
    // Whether it follows the car of that transform: keeps its distance to that car's tail.
    bool Follows(const Transform& carTransform) const { return step_.aheadTransform == &carTransform; }
    Transform* CarInFront() const { return carInFront; }

  private:
    static constexpr float kMinGap = 3.0f;            // nose to tail
    static constexpr float kPassedStepFactor = 1.5f;  // a released car speeds away from the gate

    // A car that had to wait, in the lane space, waits again while neither it nor the car ahead
    // has changed since: nothing it compared is different. Most of a full lane's queue stands.
    bool StillWaiting(const Transform& mine) const {
        const StepState& s = step_;
        return s.waitKnown && mine.localVersion() == s.waitedOnMine &&
               s.aheadTransform->localVersion() == s.waitedOnAhead;
    }
    // A car with nobody ahead drives on; so does the toll car, which drives up to the gate on its
    // own and never follows anyone again.
    bool DrivesFree() {
        if (!step_.hasCarInFront) {
            step_.shouldMove = true;
            return true;
        }
        if (!step_.isTollCar) return false;
        DropLink();
        return true;
    }
    void DropLink();
    // Follows the tail `marker` (null: nobody); `aheadCar` is the transform of the car that marker
    // is the Back of, when there is one, so that the two compare in their lane's space.
    void Link(Transform* marker, const Transform* aheadCar);
    // Advance for a car whose parent is turned or scaled: it steps along its own axes and compares
    // world points. A car that stands writes nothing: its pose and those below it stay cached.
    void AdvanceInWorld(float step);
    // Works the nose offset and the kept step out again for a new local rotation or scale.
    void FitToHeading();
    // Works the offset of the tail ahead out again for a new local rotation or scale of that car.
    void FitToAhead();
    void TurnStep(float forward);
    void KeepDistanceInWorld();
    void KeepDistance(float noseX, float tailAheadX) {
        const bool tooClose = std::abs(noseX - tailAheadX) < kMinGap;
        const bool overlapping = !step_.isTollPassed && noseX > tailAheadX;
        step_.shouldMove = !(tooClose || overlapping);
    }

    Transform* front = nullptr;
    Transform* back = nullptr;
    Transform* carInFront = nullptr;  // the Back marker of the car ahead

    // Everything a step reads and writes, in one cache line of its own: the lanes step every car
    // of theirs each frame, and this is all of the car they touch but for its transform.
    struct alignas(64) StepState {
        bool shouldMove = true;
        bool isTollPassed = false;
        bool atTheToll = false;
        bool isTollCar = false;
        // Whether the last look ahead, made in the lane space, said wait; with the localVersions
        // of this car and of the car ahead it was made with. Whatever else it read changes only
        // through this class, which forgets it then.
        bool waitKnown = false;
        bool hasCarInFront = false;  // carInFront is set; read here, as carInFront lies outside this line
        uint32_t waitedOnMine = 0;
        uint32_t waitedOnAhead = 0;
        Transform* self = nullptr;  // the car's own transform
        // The transform of the car whose Back marker carInFront is, when there is one: the two are
        // then compared in the space of their shared parent, the lane, without any world pose.
        const Transform* aheadTransform = nullptr;
        // What depends on a local rotation and scale alone: the along-the-lane offset of this
        // car's nose from its origin and of the tail ahead from that car's origin, in the parent's
        // space (markers are fixed parts of a template), and the last step forward turned into
        // the lane, for that distance (its bits: -0 is not +0). Each is kept for the
        // localLinearVersion it was worked out for; until then it holds the version just before
        // the one the transform had, which its count comes round to only after 2^32 - 1 changes.
        uint32_t linearFor = 0;
        uint32_t aheadLinearFor = 0;
        float frontOffsetX = 0.0f;
        float aheadBackOffsetX = 0.0f;
        uint32_t stepForwardBits = 0;
        glm::vec3 laneStep{0.0f};
    };
    static_assert(sizeof(StepState) == 64, "a car's step state is one cache line");
    StepState step_;
};

}  // namespace tk
