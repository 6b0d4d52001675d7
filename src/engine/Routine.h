#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>

#include "engine/StdCompat.h"

namespace tk {

class Component;

// Awaitables of a routine. Game-time waits follow the time scale, real-time waits do not.
struct WaitForSeconds {
    float seconds;
};
struct WaitForSecondsRealtime {
    float seconds;
};
struct NextFrame {};
struct EndOfFrame {};
// Waits, never resumed, until RoutineScheduler::Wake names the routine; it then resumes as a
// NextFrame wait begun when it parked would (in the routine phase of the frame it is woken in, or
// of the next one when woken in the very frame it parked). For a condition polled every frame that
// only a known event can change: `while (!ready) co_await WaitForWake{};`.
struct WaitForWake {};

enum class WaitKind : uint8_t { None, GameTime, RealTime, Frame, EndOfFrame, Wake };

// A coroutine owned by a component: `Routine Blink() { for (;;) { ...; co_await WaitForSeconds{1}; } }`.
// Frames come from a recycling pool, so a routine started every few frames costs no heap traffic.
class Routine {
  public:
    struct promise_type {
        WaitKind waitKind = WaitKind::None;
        double waitUntil = 0;   // time (game or real) at which the wait ends
        int64_t waitFrame = 0;  // frame in which the wait began; a wait never ends in that frame
        class RoutineScheduler* scheduler = nullptr;

        Routine get_return_object() { return Routine(coroutine_handle<promise_type>::from_promise(*this)); }
        suspend_always initial_suspend() noexcept { return {}; }
        suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }

        suspend_always await_transform(WaitForSeconds w);
        suspend_always await_transform(WaitForSecondsRealtime w);
        suspend_always await_transform(NextFrame);
        suspend_always await_transform(EndOfFrame);
        suspend_always await_transform(WaitForWake);

        static void* operator new(std::size_t size);
        static void operator delete(void* p, std::size_t size) noexcept;
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Hands the coroutine over to the scheduler.
    coroutine_handle<promise_type> Release() {
        auto h = handle_;
        handle_ = {};
        return h;
    }

  private:
    explicit Routine(coroutine_handle<promise_type> h) : handle_(h) {}
    coroutine_handle<promise_type> handle_;
};

// Identifies a started routine; empty when the routine has finished or was never started.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

}  // namespace tk
