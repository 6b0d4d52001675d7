#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace tk {

class Component;
struct Time;

// Calls scheduled after a delay of game time. They run whatever the state of their owner's
// object, until cancelled: a hidden object can still finish what it scheduled.
class Invoker {
  public:
    explicit Invoker(const Time& time) : time_(time) {}

    void Schedule(const Component* owner, std::function<void()> call, float delay);
    void ScheduleAt(const Component* owner, std::function<void()> call, double due);
    void CancelAll(const Component* owner);
    std::size_t PendingCount(const Component* owner) const;

    // Runs every call whose time has come, in order of due time, then of scheduling.
    void RunDue();

  private:
    struct Call {
        const Component* owner = nullptr;
        std::function<void()> call;
    };
    // What the heap orders: small, so that keeping it in order moves no std::function.
    struct Key {
        double due;
        uint64_t order;
        uint32_t slot;  // in calls_
    };
    // Whether `a` runs after `b`: the heap's order, which is also the order of a frame's calls. A
    // due time that is not a number comes after every other (such a call never runs).
    struct Later {
        bool operator()(const Key& a, const Key& b) const {
            if (a.due < b.due) return false;
            if (b.due < a.due) return true;
            const bool aNever = a.due != a.due, bNever = b.due != b.due;
            if (aNever != bNever) return aNever;
            return a.order > b.order;
        }
    };

    const Time& time_;
    // A heap with the next call to run at its front: a frame with nothing due looks at one key,
    // and one that runs a call does not look through all the others.
    std::vector<Key> queue_;
    std::vector<Call> calls_;  // by slot; a free slot holds no call
    std::vector<uint32_t> freeSlots_;
    std::vector<uint32_t> ready_;  // slots of the batch being run, freed as each call runs
    uint64_t nextOrder_ = 0;
};

}  // namespace tk
