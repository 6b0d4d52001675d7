#pragma once

#include "platform/DateTime.h"

namespace tk {

// The local wall clock, as the game reads it. Injected everywhere so that tests and the simulator
// decide what time it is.
class Clock {
  public:
    virtual ~Clock();
    virtual LocalDateTime Now() const = 0;
};

// A clock that moves only when told to.
class ManualClock : public Clock {
  public:
    explicit ManualClock(LocalDateTime start) : now_(start) {}

    void Set(LocalDateTime now) { now_ = now; }
    void Advance(TimeSpan span) { now_ = now_ + span; }
    LocalDateTime Now() const override { return now_; }

  private:
    LocalDateTime now_;
};

// The machine's local time. Only the app uses it; the game is always handed a Clock.
class SystemClock : public Clock {
  public:
    LocalDateTime Now() const override;
};

// The machine's local time now, to the microsecond.
LocalDateTime SystemLocalNow();

}  // namespace tk
