#pragma once

#include <cstdint>
#include <vector>

#include "engine/Routine.h"
#include "engine/StdCompat.h"

namespace tk {

class Component;
struct Time;

// Keeps the running routines of one world and resumes them in the frame phases.
class RoutineScheduler {
  public:
    explicit RoutineScheduler(const Time& time) : time_(time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(uint64_t id);
    void StopAllOf(const Component& owner);
    bool IsRunning(uint64_t id) const;
    // Ends the WaitForWake of that routine; nothing when it is not parked there.
    void Wake(uint64_t id);

    // Resumes the routines whose frame or time wait has ended (the frame's routine phase).
    void ResumeWaiting();
    // Resumes the routines waiting for the end of the frame.
    void ResumeEndOfFrame();

    std::size_t Count() const;

    const Time& time() const { return time_; }

  private:
    struct Entry {
        coroutine_handle<Routine::promise_type> handle;
        Component* owner;
        uint64_t id;
        bool running;        // inside its own step: destruction waits until the step returns
        bool stopRequested;  // stopped during its own step
        // The wait its last step ended in, as the promise holds it: the phases look here, not
        // into the coroutine frames, which lie anywhere on the heap.
        WaitKind waitKind = WaitKind::None;
        int64_t waitFrame = 0;
        double waitUntil = 0;
    };

    void Step(std::size_t index);
    void Kill(Entry& e);
    void Compact();

    const Time& time_;
    std::vector<Entry> entries_;
    uint64_t nextId_ = 1;
    int depth_ = 0;
    bool needsCompact_ = false;
};

}  // namespace tk
