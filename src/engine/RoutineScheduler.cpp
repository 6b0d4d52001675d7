#include "engine/RoutineScheduler.h"

#include <algorithm>

#include "engine/Component.h"
#include "engine/Time.h"

namespace tk {

// An entry is alive while it holds a handle; dead entries are dropped between phases, so the order
// in which routines resume is always the order in which they were started.

RoutineScheduler::~RoutineScheduler() {
    // Kill is bypassed because it writes to the owner, and World's destructor clears its objects
    // first.
    for (Entry& e : entries_)
        if (e.handle) e.handle.destroy();
}

std::size_t RoutineScheduler::IndexOf(uint64_t id) const {
    const auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
                                     [](const Entry& e, uint64_t wanted) { return e.id < wanted; });
    return it != entries_.end() && it->id == id ? static_cast<std::size_t>(it - entries_.begin())
                                                : entries_.size();
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    auto handle = routine.Release();
    if (!handle) return {};
    handle.promise().scheduler = this;
    const uint64_t id = nextId_++;
    entries_.push_back(Entry{handle, &owner, id, false, false});
    ++owner.liveRoutines_;
    const std::size_t index = entries_.size() - 1;
    ++depth_;
    Step(index);
    --depth_;
    const bool running = Live(entries_[index]);  // before Compact moves it
    if (depth_ == 0) Compact();
    return running ? RoutineHandle{id} : RoutineHandle{};
}

void RoutineScheduler::Step(std::size_t index) {
    auto handle = entries_[index].handle;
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
    Queue(e);
}

void RoutineScheduler::Queue(const Entry& e) {
    switch (e.waitKind) {
        case WaitKind::Frame:
            frameWaits_.push_back(e.id);
            break;
        case WaitKind::GameTime:
        case WaitKind::RealTime: {
            // An end that is not a number never comes: such a wait stays out of the heaps.
            if (!(e.waitUntil == e.waitUntil)) break;
            auto& heap = e.waitKind == WaitKind::GameTime ? gameTimeWaits_ : realTimeWaits_;
            heap.push_back(Timed{e.waitUntil, e.id});
            std::push_heap(heap.begin(), heap.end(), Sooner{});
            break;
        }
        case WaitKind::EndOfFrame:
            endOfFrameWaits_.push_back(e.id);
            break;
        default:  // parked until woken, or no wait at all
            break;
    }
}

void RoutineScheduler::Kill(Entry& e) {
    if (!e.handle) return;
    if (e.running) {
        e.stopRequested = true;
        return;
    }
    // The entry is let go before the frame is destroyed: the routine's own destructors may start or
    // stop routines, which moves entries_.
    auto handle = e.handle;  // not const: the older libc++ of the browser build has no const destroy()
    e.handle = {};
    --e.owner->liveRoutines_;
    needsCompact_ = true;
    handle.destroy();
}

void RoutineScheduler::Stop(uint64_t id) {
    const std::size_t i = IndexOf(id);
    if (i < entries_.size()) Kill(entries_[i]);
}

void RoutineScheduler::StopAllOf(const Component& owner) {
    if (owner.liveRoutines_ == 0) return;
    // By index: a stopped routine's destructors may start others.
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].owner == &owner) Kill(entries_[i]);
}

bool RoutineScheduler::IsRunning(uint64_t id) const {
    const std::size_t i = IndexOf(id);
    return i < entries_.size() && Live(entries_[i]);
}

void RoutineScheduler::Wake(uint64_t id) {
    const std::size_t i = IndexOf(id);
    if (i == entries_.size()) return;
    Entry& e = entries_[i];
    if (!Live(e) || e.waitKind != WaitKind::Wake) return;
    e.waitKind = e.handle.promise().waitKind = WaitKind::Frame;
    // Woken in the routine phase at a place the phase has yet to reach, it resumes in this phase.
    if (inWaitingPhase_ && i < phaseEnd_ && i > due_[dueCursor_] && e.waitFrame < time_.frameCount) {
        due_.insert(
            std::upper_bound(due_.begin() + static_cast<std::ptrdiff_t>(dueCursor_) + 1, due_.end(), i), i);
        return;
    }
    frameWaits_.push_back(id);
}

// Moves the waits of `heap` that have ended into due_. One that began in this very frame waits for
// the next (a wait never ends in the frame it began).
void RoutineScheduler::TakeDue(std::vector<Timed>& heap, WaitKind kind, double now) {
    notYet_.clear();
    while (!heap.empty() && heap.front().until <= now) {
        std::pop_heap(heap.begin(), heap.end(), Sooner{});
        const Timed t = heap.back();
        heap.pop_back();
        const std::size_t i = IndexOf(t.id);
        if (i == entries_.size() || !Live(entries_[i]) || entries_[i].waitKind != kind) continue;
        if (entries_[i].waitFrame >= time_.frameCount)
            notYet_.push_back(t);
        else
            due_.push_back(i);
    }
    for (const Timed& t : notYet_) {
        heap.push_back(t);
        std::push_heap(heap.begin(), heap.end(), Sooner{});
    }
}

void RoutineScheduler::ResumeWaiting() {
    ++depth_;
    due_.clear();
    std::size_t kept = 0;
    for (const uint64_t id : frameWaits_) {
        const std::size_t i = IndexOf(id);
        if (i == entries_.size() || !Live(entries_[i]) || entries_[i].waitKind != WaitKind::Frame) continue;
        if (entries_[i].waitFrame >= time_.frameCount)
            frameWaits_[kept++] = id;
        else
            due_.push_back(i);
    }
    frameWaits_.resize(kept);
    TakeDue(gameTimeWaits_, WaitKind::GameTime, time_.time);
    TakeDue(realTimeWaits_, WaitKind::RealTime, time_.unscaledTime);
    std::sort(due_.begin(), due_.end());
    // Routines started in this phase wait for the next frame.
    phaseEnd_ = entries_.size();
    inWaitingPhase_ = true;
    for (dueCursor_ = 0; dueCursor_ < due_.size(); ++dueCursor_) {
        const std::size_t i = due_[dueCursor_];
        const Entry& e = entries_[i];
        if (!Live(e) || e.running) continue;
        Step(i);
    }
    inWaitingPhase_ = false;
    --depth_;
    if (depth_ == 0) Compact();
}

void RoutineScheduler::ResumeEndOfFrame() {
    ++depth_;
    // Routines that wait for the end of the frame during this phase wait for the next one.
    endOfFrameNow_.swap(endOfFrameWaits_);
    endOfFrameWaits_.clear();
    due_.clear();
    for (const uint64_t id : endOfFrameNow_) {
        const std::size_t i = IndexOf(id);
        if (i < entries_.size() && Live(entries_[i]) && entries_[i].waitKind == WaitKind::EndOfFrame)
            due_.push_back(i);
    }
    std::sort(due_.begin(), due_.end());
    // Index loop: a step may stop the routines after it (they are passed over then).
    for (std::size_t k = 0; k < due_.size(); ++k) {
        const std::size_t i = due_[k];
        const Entry& e = entries_[i];
        if (!Live(e) || e.running || e.waitKind != WaitKind::EndOfFrame) continue;
        Step(i);
    }
    --depth_;
    if (depth_ == 0) Compact();
}

void RoutineScheduler::Compact() {
    if (!needsCompact_) return;
    needsCompact_ = false;
    std::erase_if(entries_, [](const Entry& e) { return !e.handle; });
    // The ids of stopped routines wait in the queues until they are taken out; the time heaps could
    // hold them for long, so once they outnumber the live routines they are swept out.
    const auto gone = [this](uint64_t id) { return IndexOf(id) == entries_.size(); };
    for (auto* heap : {&gameTimeWaits_, &realTimeWaits_}) {
        if (heap->size() <= 2 * entries_.size() + 16) continue;
        std::erase_if(*heap, [&gone](const Timed& t) { return gone(t.id); });
        std::make_heap(heap->begin(), heap->end(), Sooner{});
    }
}

std::size_t RoutineScheduler::Count() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), Live));
}

}  // namespace tk
