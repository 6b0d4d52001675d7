/*
 * Supplies the memory of coroutine frames and records what a suspended routine waits for. Frames
 * come from per-thread free lists sorted by size and return there when destroyed. Each await only
 * writes its kind, start frame and any deadline into the promise, then suspends; resuming is left
 * to the scheduler, which must be set before the first await.
 */
#include "engine/Routine.h"

#include <array>
#include <new>

#include "engine/RoutineScheduler.h"
#include "engine/Time.h"

namespace tk {

namespace {
// Coroutine frames are recycled by size class; the traffic starts a routine for every car.
constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 32;  // frames up to 2 KiB are pooled

// A free block's first bytes hold the pointer to the next one, so the lists need no memory of
// their own.
struct FramePool {
    std::array<void*, kClasses> heads{};
    ~FramePool() {
        for (void*& head : heads) {
            while (head) {
                void* next = *static_cast<void**>(head);
                ::operator delete(head);
                head = next;
            }
        }
    }
};

FramePool& Pool() {
    thread_local FramePool pool;
    return pool;
}

std::size_t ClassOf(std::size_t size) {
    // Rounds up: 64 bytes give class 1, 65 give class 2.
    return (size + kGranule - 1) / kGranule;
}
}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    const std::size_t c = ClassOf(size);
    // The largest pooled class is 31, or 1984 bytes.
    if (c >= kClasses) return ::operator new(size);
    FramePool& pool = Pool();
    if (void* p = pool.heads[c]) {
        pool.heads[c] = *static_cast<void**>(p);
        return p;
    }
    // Allocates the whole class size, so the block fits any later frame of that class.
    return ::operator new(c* kGranule);
}

void Routine::promise_type::operator delete(void* p, std::size_t size) noexcept {
    // The same size as at allocation leads back to the same class.
    const std::size_t c = ClassOf(size);
    if (c >= kClasses) {
        ::operator delete(p);
        return;
    }
    FramePool& pool = Pool();
    *static_cast<void**>(p) = pool.heads[c];
    pool.heads[c] = p;
}

suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
    waitKind = WaitKind::GameTime;
    waitUntil = scheduler->time().time + w.seconds;
    waitFrame = scheduler->time().frameCount;
    return {};
}

suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    waitKind = WaitKind::RealTime;
    waitUntil = scheduler->time().unscaledTime + w.seconds;
    waitFrame = scheduler->time().frameCount;
    return {};
}

suspend_always Routine::promise_type::await_transform(NextFrame) {
    waitKind = WaitKind::Frame;
    waitFrame = scheduler->time().frameCount;
    return {};
}

// Sets no deadline; waitUntil keeps its old value.
suspend_always Routine::promise_type::await_transform(WaitForWake) {
    waitKind = WaitKind::Wake;
    waitFrame = scheduler->time().frameCount;
    return {};
}

suspend_always Routine::promise_type::await_transform(EndOfFrame) {
    waitKind = WaitKind::EndOfFrame;
    waitFrame = scheduler->time().frameCount;
    return {};
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        // A coroutine still held here is destroyed before the new one is taken over.
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        // Emptied so that two owners never destroy one frame.
        other.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

}  // namespace tk
