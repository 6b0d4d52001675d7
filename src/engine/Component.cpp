#include "engine/Component.h"

#include "engine/GameObject.h"
#include "engine/World.h"

namespace tk {

void Component::ChangeEnabled(bool enabled) {
    enabledSelf_ = enabled;
    if (!object_ || !object_->activeInHierarchy()) return;
    if (enabled && !enabledState_) {
        enabledState_ = true;
        world().RefreshUpdateSlot(this);
        world().QueueStart(this);
        OnEnable();
    } else if (!enabled && enabledState_) {
        enabledState_ = false;
        world().RefreshUpdateSlot(this);
        OnDisable();
    }
}

void Component::ChangeReceivesUpdates(bool receives) {
    receivesUpdates_ = receives;
    // The place is kept, so the Update loop, which walks places by index, neither skips nor
    // repeats anyone when a component leaves or comes back in the middle of it.
    if (world_) world_->RefreshUpdateSlot(this);
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    if (!object_->activeInHierarchy()) return {};
    return world().routines().Start(*this, std::move(routine));
}

void Component::StopCoroutine(RoutineHandle& handle) {
    if (handle) world().routines().Stop(handle.id);
    handle = {};
}

void Component::StopAllCoroutines() {
    world().routines().StopAllOf(*this);
}

void Component::Invoke(std::function<void()> call, float delay) {
    world().invoker().Schedule(this, std::move(call), delay);
}

void Component::InvokeAt(std::function<void()> call, double due) {
    world().invoker().ScheduleAt(this, std::move(call), due);
}

void Component::CancelInvoke() {
    world().invoker().CancelAll(this);
}

}  // namespace tk
