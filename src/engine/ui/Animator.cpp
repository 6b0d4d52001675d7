/*
 * Restarts the clip time at each trigger and advances it by the speed-scaled frame time while
 * updates are on.
 */
#include "engine/ui/Animator.h"

#include "engine/World.h"

namespace tk {

void Animator::SetTrigger(const std::string& name) {
    lastTrigger_ = name;
    ++triggerCount_;
    clipTime_ = 0.0f;
    SetReceivesUpdates(true);
}

void Animator::Update() {
    if (clipTime_ >= 0.0f) clipTime_ += world().time.deltaTime * speed;
}

}  // namespace tk
