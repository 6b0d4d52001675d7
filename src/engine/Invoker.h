#pragma once

#include <cstdint>
#include <functional>
#include <limits>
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
    struct Pending {
        double due;
        uint64_t order;
        const Component* owner;
        std::function<void()> call;
    };
    const Time& time_;
    std::vector<Pending> pending_;
    std::vector<Pending> ready_;
    uint64_t nextOrder_ = 0;
    // No pending call is due before this: until then a frame does not look through them. A
    // cancelled call may leave it early, which costs one look.
    double earliest_ = std::numeric_limits<double>::infinity();
};

}  // namespace tk
