#include "traffic/CarQueue.h"

#include "engine/Transform.h"
#include "traffic/Car.h"

namespace tk {

namespace {

// A lane holds at most 26 cars; room for a few more, so that a frame never grows an array.
constexpr std::size_t kReservedCars = 32;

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

CarQueue::CarQueue() {
    cars_.reserve(kReservedCars);
    transforms_.reserve(kReservedCars);
    position_.reserve(kReservedCars);
    nose_.reserve(kReservedCars);
    tail_.reserve(kReservedCars);
    heading_.reserve(kReservedCars);
    stride_.reserve(kReservedCars);
    passedStride_.reserve(kReservedCars);
    phase_.reserve(kReservedCars);
    moving_.reserve(kReservedCars);
    tollCar_.reserve(kReservedCars);
    moved_.reserve(kReservedCars);
    lookAgain_.reserve(kReservedCars);
}

CarQueue::~CarQueue() {
    for (Transform* t : transforms_)
        if (t) Release(*t);
}

void CarQueue::Push(Car& car) {
    Transform& t = car.transform();
    car.queue_ = this;
    car.ticket_ = nextTicket_++;
    cars_.push_back(&car);
    transforms_.push_back(&t);
    position_.push_back(t.localPosition());
    nose_.push_back(OffsetInParent(*car.Front(), t).x);
    tail_.push_back(OffsetInParent(*car.Back(), t).x);
    heading_.push_back(t.localRotation());
    stride_.emplace_back(0.0f);
    passedStride_.emplace_back(0.0f);
    phase_.push_back(cars_.size() > 1 ? CarPhase::Following : CarPhase::Leading);
    TurnStrides(cars_.size() - 1, strideStep_);
    moving_.push_back(car.parkedMoving_ ? 1 : 0);
    tollCar_.push_back(0);
    moved_.push_back(0);
    lookAgain_.push_back(1);
    standingFrom_ = cars_.size();  // the run, if any, no longer reaches the back
    Drive(t, car.ticket_);
}

void CarQueue::PopFront() {
    Car& car = *cars_.front();
    if (transforms_.front()) Release(*transforms_.front());
    car.parkedMoving_ = moving_.front() != 0;
    car.queue_ = nullptr;
    ++firstTicket_;
    cars_.erase(cars_.begin());
    transforms_.erase(transforms_.begin());
    position_.erase(position_.begin());
    nose_.erase(nose_.begin());
    tail_.erase(tail_.begin());
    heading_.erase(heading_.begin());
    stride_.erase(stride_.begin());
    passedStride_.erase(passedStride_.begin());
    phase_.erase(phase_.begin());
    moving_.erase(moving_.begin());
    tollCar_.erase(tollCar_.begin());
    moved_.erase(moved_.begin());
    lookAgain_.erase(lookAgain_.begin());
    if (!phase_.empty() && phase_.front() == CarPhase::Following) phase_.front() = CarPhase::Leading;
    // The run keeps its cars; its first one may have been the car that left.
    if (standingFrom_ > 1) --standingFrom_;
}

std::size_t CarQueue::IndexOf(const Car& car) const {
    return car.queue_ == this ? static_cast<std::size_t>(car.ticket_ - firstTicket_) : cars_.size();
}

bool CarQueue::TakeMoved(uint32_t ticket, glm::vec3& local) {
    const std::size_t i = ticket - firstTicket_;
    if (!moved_[i]) return false;
    moved_[i] = 0;
    local = position_[i];
    return true;
}

void CarQueue::Forget(uint32_t ticket) {
    transforms_[ticket - firstTicket_] = nullptr;
}

void CarQueue::Reread(std::size_t i) {
    if (transforms_[i]) position_[i] = transforms_[i]->localPosition();
    Touched(i);
    lookAgain_[i] = 1;
    if (i + 1 < lookAgain_.size()) lookAgain_[i + 1] = 1;
}

void CarQueue::TurnStrides(std::size_t i, float step) {
    auto turned = [&](float forward) {
        const glm::vec3 ownAxes(0.0f, 0.0f, forward);
        const glm::quat& heading = heading_[i];
        return heading == glm::quat(1.0f, 0.0f, 0.0f, 0.0f) ? ownAxes : heading * ownAxes;
    };
    stride_[i] = turned(step);
    passedStride_[i] = turned(step * kPassedStepFactor);
}

void CarQueue::Step(float step) {
    const std::size_t count = cars_.size();
    CarPhase* phase = phase_.data();
    uint8_t* moving = moving_.data();
    glm::vec3* position = position_.data();
    // Every car that may steps. A car's step hangs on its own state alone, and what it finds
    // ahead on the steps of both cars: stepping them all before any looks is the same frame as
    // stepping and looking car by car.
    // -0 turns to other zeros than +0: a change of sign alone turns the steps anew too.
    if (step != strideStep_ || std::signbit(step) != std::signbit(strideStep_)) {
        strideStep_ = step;
        for (std::size_t i = 0; i < count; ++i) TurnStrides(i, step);
    }
    const glm::vec3* stride = stride_.data();
    const glm::vec3* passedStride = passedStride_.data();
    // The cars of the standing run at the back neither step nor find anything new ahead, but for
    // its first one, whose car ahead may have stepped.
    const std::size_t from = std::min(standingFrom_, count);
    uint8_t* moved = moved_.data();
    for (std::size_t i = 0; i < from; ++i) {
        if (!moving[i] || phase[i] == CarPhase::AtToll) continue;
        position[i] += phase[i] == CarPhase::Passed ? passedStride[i] : stride[i];
        moved[i] = 1;
    }
    // Then each looks at the tail ahead, for its next step, from the back of the queue to the
    // front, so that the car ahead still says whether it stepped. The toll car drives up to the
    // gate on its own and never follows anyone again. A car that stood, behind a car that did
    // not step, would compare what it compared last frame and stand again: most of a full lane.
    const uint8_t* tollCar = tollCar_.data();
    uint8_t* lookAgain = lookAgain_.data();
    const float* nose = nose_.data();
    const float* tail = tail_.data();
    // The run of standing followers at the back, as far as it is known to reach, grows towards the
    // front while the cars looked at stand too.
    std::size_t run = std::min(from + 1, count);
    bool extending = true;
    for (std::size_t i = run; i-- > 0;) {
        if (phase[i] == CarPhase::Following && tollCar[i]) phase[i] = CarPhase::Leading;
        if (phase[i] == CarPhase::Leading || phase[i] == CarPhase::Passed) {
            moving[i] = 1;
        } else if (phase[i] == CarPhase::Following) {
            const bool aheadStepped = moving[i - 1] && phase[i - 1] != CarPhase::AtToll;
            if (moving[i] || aheadStepped || lookAgain[i]) {
                lookAgain[i] = 0;
                moving[i] = MustWait(i, position[i].x + nose[i], position[i - 1].x + tail[i - 1]) ? 0 : 1;
            }
        }
        extending = extending && phase[i] == CarPhase::Following && !moving[i];
        if (extending) run = i;
    }
    standingFrom_ = run;
}

void CarQueue::StepInWorld(float step) {
    const std::size_t count = cars_.size();
    standingFrom_ = count;  // looks at every car, and keeps no run for Step
    for (std::size_t i = 0; i < count; ++i) {
        const CarPhase phase = phase_[i];
        if (phase == CarPhase::AtToll) continue;
        if (moving_[i]) {
            Transform& t = *transforms_[i];
            t.Translate(glm::vec3(0.0f, 0.0f, phase == CarPhase::Passed ? step * kPassedStepFactor : step));
            position_[i] = t.localPosition();
        }
        if (phase == CarPhase::Following && tollCar_[i]) phase_[i] = CarPhase::Leading;
        if (phase_[i] != CarPhase::Following) {
            moving_[i] = 1;
            continue;
        }
        const bool wait = MustWait(i, cars_[i]->Front()->position().x, cars_[i - 1]->Back()->position().x);
        moving_[i] = wait ? 0 : 1;
    }
}

}  // namespace tk
