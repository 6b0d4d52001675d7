#include "engine/Invoker.h"

#include <algorithm>

#include "engine/Time.h"

namespace tk {

void Invoker::Schedule(const Component* owner, std::function<void()> call, float delay) {
    ScheduleAt(owner, std::move(call), time_.time + delay);
}

void Invoker::ScheduleAt(const Component* owner, std::function<void()> call, double due) {
    uint32_t slot;
    if (freeSlots_.empty()) {
        slot = static_cast<uint32_t>(calls_.size());
        calls_.emplace_back();
    } else {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    }
    calls_[slot] = Call{owner, std::move(call)};
    queue_.push_back(Key{due, nextOrder_++, slot});
    std::push_heap(queue_.begin(), queue_.end(), Later{});
}

void Invoker::CancelAll(const Component* owner) {
    const std::size_t cancelled = std::erase_if(queue_, [this, owner](const Key& k) {
        Call& c = calls_[k.slot];
        if (c.owner != owner) return false;
        c = Call{};
        freeSlots_.push_back(k.slot);
        return true;
    });
    if (cancelled != 0) std::make_heap(queue_.begin(), queue_.end(), Later{});
    // A call cancelled by an earlier call of the same batch must not run either.
    for (const uint32_t slot : ready_)
        if (calls_[slot].owner == owner) calls_[slot].call = nullptr;
}

std::size_t Invoker::PendingCount(const Component* owner) const {
    return static_cast<std::size_t>(std::count_if(
        queue_.begin(), queue_.end(), [this, owner](const Key& k) { return calls_[k.slot].owner == owner; }));
}

void Invoker::RunDue() {
    const double now = time_.time;
    if (queue_.empty() || !(queue_.front().due <= now)) return;
    // The whole batch is taken out before any call runs: calls it schedules wait for the next frame.
    ready_.clear();
    do {
        std::pop_heap(queue_.begin(), queue_.end(), Later{});
        ready_.push_back(queue_.back().slot);
        queue_.pop_back();
    } while (!queue_.empty() && queue_.front().due <= now);
    // Index loop: calls may cancel entries of ready_.
    for (std::size_t i = 0; i < ready_.size(); ++i) {
        const uint32_t slot = ready_[i];
        auto call = std::move(calls_[slot].call);
        calls_[slot].owner = nullptr;
        freeSlots_.push_back(slot);
        if (call) call();
    }
    ready_.clear();
}

}  // namespace tk
