#pragma once

#include <cstdint>
#include <vector>

#include "engine/Routine.h"
#include "engine/StdCompat.h"

namespace tk {

class Component;
struct Time;

// Keeps the running routines of one world and resumes them in the frame phases.
//
// Routines resume in the order they were started. Each waiting routine sits in the queue of its
// wait: the frame waits in a list, the time waits in heaps ordered by their end, the end-of-frame
// waits in a list of their own, the parked ones (WaitForWake) nowhere. A phase takes out what is
// due and steps it in order of starting, so a frame looks at no routine whose wait goes on.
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
        // The wait its last step ended in, as the promise holds it: the phases look here, not into
        // the coroutine frames, which lie anywhere on the heap.
        WaitKind waitKind = WaitKind::None;
        int64_t waitFrame = 0;
        double waitUntil = 0;
    };
    // A time wait in its heap, the soonest end at the front.
    struct Timed {
        double until;
        uint64_t id;
    };
    struct Sooner {
        bool operator()(const Timed& a, const Timed& b) const { return a.until > b.until; }
    };

    static bool Live(const Entry& e) { return e.handle && !e.stopRequested; }
    // The entry's index (entries_ is in the order of ids), or entries_.size() when it is gone.
    std::size_t IndexOf(uint64_t id) const;
    void Step(std::size_t index);
    void Queue(const Entry& e);
    void TakeDue(std::vector<Timed>& heap, WaitKind kind, double now);
    void Kill(Entry& e);
    void Compact();

    const Time& time_;
    std::vector<Entry> entries_;  // in the order they were started, which is the order of ids
    // The queues hold ids: entries move when the dead ones are dropped. An id whose routine was
    // stopped stays until it is taken out, and is passed over then.
    std::vector<uint64_t> frameWaits_;
    std::vector<Timed> gameTimeWaits_;
    std::vector<Timed> realTimeWaits_;
    std::vector<uint64_t> endOfFrameWaits_;
    std::vector<uint64_t> endOfFrameNow_;
    std::vector<Timed> notYet_;  // time waits that ended in the very frame they began
    // The indices the routine phase steps, in order; a routine woken during the phase joins them
    // while the phase has yet to reach its place.
    std::vector<std::size_t> due_;
    std::size_t dueCursor_ = 0;
    std::size_t phaseEnd_ = 0;  // entries from here on were started in the phase
    bool inWaitingPhase_ = false;
    uint64_t nextId_ = 1;
    int depth_ = 0;
    bool needsCompact_ = false;
};

}  // namespace tk
