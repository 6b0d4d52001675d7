#include "engine/Invoker.h"

#include <algorithm>

#include "engine/Time.h"

namespace tk {

void Invoker::Schedule(const Component* owner, std::function<void()> call, float delay) {
    ScheduleAt(owner, std::move(call), time_.time + delay);
}

void Invoker::ScheduleAt(const Component* owner, std::function<void()> call, double due) {
    pending_.push_back(Pending{due, nextOrder_++, owner, std::move(call)});
    if (due < earliest_) earliest_ = due;
}

void Invoker::CancelAll(const Component* owner) {
    std::erase_if(pending_, [owner](const Pending& p) { return p.owner == owner; });
    // A call cancelled by an earlier call of the same batch must not run either.
    for (Pending& p : ready_)
        if (p.owner == owner) p.call = nullptr;
}

std::size_t Invoker::PendingCount(const Component* owner) const {
    return static_cast<std::size_t>(std::count_if(pending_.begin(), pending_.end(),
                                                  [owner](const Pending& p) { return p.owner == owner; }));
}

void Invoker::RunDue() {
    const double now = time_.time;
    if (pending_.empty() || !(earliest_ <= now)) return;
    ready_.clear();
    std::size_t kept = 0;
    double earliestKept = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        if (pending_[i].due <= now) {
            ready_.push_back(std::move(pending_[i]));
        } else {
            if (pending_[i].due < earliestKept) earliestKept = pending_[i].due;
            if (kept != i) pending_[kept] = std::move(pending_[i]);
            ++kept;
        }
    }
    pending_.resize(kept);
    earliest_ = earliestKept;  // before the calls, which may schedule more
    if (ready_.empty()) return;
    std::sort(ready_.begin(), ready_.end(), [](const Pending& a, const Pending& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    // Index loop: calls may cancel entries of ready_; calls they schedule wait for the next frame.
    for (std::size_t i = 0; i < ready_.size(); ++i) {
        auto call = std::move(ready_[i].call);
        if (call) call();
    }
    ready_.clear();
}

}  // namespace tk
