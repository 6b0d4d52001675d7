/*
 * Runs coroutines step by step and never destroys one in the middle of its own step. Start runs
 * the first step at once; ResumeWaiting and ResumeEndOfFrame run later ones through Step, which
 * copies the wait the step ended in from the promise into the entry. Kill empties an entry but
 * leaves it in place, and Compact removes it once depth_ is back at 0, so the indices held by
 * nested steps and phase loops stay valid.
 */
#include "engine/RoutineScheduler.h"

#include <algorithm>

#include "engine/Component.h"
#include "engine/Time.h"

namespace tk {

// An entry is alive while it holds a handle; dead entries are dropped between phases, so the
// order in which routines resume is always the order in which they were started.

RoutineScheduler::~RoutineScheduler() {
    // Kill is bypassed because it writes to the owner, and World's destructor clears its objects
    // first.
    for (Entry& e : entries_)
        if (e.handle) e.handle.destroy();
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    auto handle = routine.Release();
    if (!handle) return {};
    handle.promise().scheduler = this;
    const uint64_t id = nextId_++;
    entries_.push_back(Entry{handle, &owner, id, false, false});
    // Counted before the first step, because that step may call StopAllOf on its owner, which
    // returns early at a count of 0.
    ++owner.liveRoutines_;
    ++depth_;
    Step(entries_.size() - 1);
    --depth_;
    if (depth_ == 0) Compact();
    return IsRunning(id) ? RoutineHandle{id} : RoutineHandle{};
}

void RoutineScheduler::Step(std::size_t index) {
    auto handle = entries_[index].handle;
    // While it runs, the routine is in no wait, so a Wake that comes now changes nothing.
    handle.promise().waitKind = WaitKind::None;
    entries_[index].waitKind = WaitKind::None;
    entries_[index].running = true;
    handle.resume();
    // The step may have started routines (entries_ may have moved) or stopped this one.
    Entry& e = entries_[index];
    e.running = false;
    if (e.stopRequested || handle.done()) {
        Kill(e);
        return;
    }
    const auto& p = handle.promise();
    e.waitKind = p.waitKind;
    e.waitFrame = p.waitFrame;
    e.waitUntil = p.waitUntil;
}

void RoutineScheduler::Kill(Entry& e) {
    if (!e.handle) return;
    // Destroying a coroutine that is not suspended is undefined behaviour, so Step finishes the
    // job once resume has returned.
    if (e.running) {
        e.stopRequested = true;
        return;
    }
    e.handle.destroy();
    e.handle = {};
    --e.owner->liveRoutines_;
    needsCompact_ = true;
}

void RoutineScheduler::Stop(uint64_t id) {
    for (Entry& e : entries_) {
        if (e.id == id) {
            Kill(e);
            return;
        }
    }
}

void RoutineScheduler::StopAllOf(const Component& owner) {
    if (owner.liveRoutines_ == 0) return;
    for (Entry& e : entries_)
        if (e.owner == &owner) Kill(e);
}

bool RoutineScheduler::IsRunning(uint64_t id) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [id](const Entry& e) { return e.id == id && e.handle && !e.stopRequested; });
}

void RoutineScheduler::Wake(uint64_t id) {
    for (Entry& e : entries_) {
        if (e.id != id) continue;
        // Only the kind changes: waitFrame stays, so the routine resumes in a ResumeWaiting whose
        // frameCount is past it, not inside this call.
        if (e.handle && !e.stopRequested && e.waitKind == WaitKind::Wake)
            e.waitKind = e.handle.promise().waitKind = WaitKind::Frame;
        return;
    }
}

void RoutineScheduler::ResumeWaiting() {
    ++depth_;
    const std::size_t count = entries_.size();  // routines started in this phase wait for the next frame
    for (std::size_t i = 0; i < count; ++i) {
        const Entry& e = entries_[i];
        if (!e.handle || e.running || e.stopRequested) continue;
        // A wait with waitFrame 10 is passed over while frameCount is 10 and can end from 11 on.
        if (e.waitFrame >= time_.frameCount) continue;
        bool ready = false;
        switch (e.waitKind) {
            case WaitKind::Frame:
                ready = true;
                break;
            case WaitKind::GameTime:
                ready = time_.time >= e.waitUntil;
                break;
            case WaitKind::RealTime:
                ready = time_.unscaledTime >= e.waitUntil;
                break;
            default:
                break;
        }
        if (ready) Step(i);
    }
    --depth_;
    if (depth_ == 0) Compact();
}

void RoutineScheduler::ResumeEndOfFrame() {
    ++depth_;
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Entry& e = entries_[i];
        if (!e.handle || e.running || e.stopRequested) continue;
        // waitFrame is not looked at here, so a routine that began this wait earlier in the frame
        // resumes in the same frame.
        if (e.waitKind == WaitKind::EndOfFrame) Step(i);
    }
    --depth_;
    if (depth_ == 0) Compact();
}

void RoutineScheduler::Compact() {
    if (!needsCompact_) return;
    needsCompact_ = false;
    std::erase_if(entries_, [](const Entry& e) { return !e.handle; });
}

std::size_t RoutineScheduler::Count() const {
    return static_cast<std::size_t>(std::count_if(
        entries_.begin(), entries_.end(), [](const Entry& e) { return e.handle && !e.stopRequested; }));
}

}  // namespace tk
