#include "traffic/HumanMovement.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/tween/TweenManager.h"

namespace tk {

// The end point is taken from the world z but applied to the local z; they agree for a walker
// whose parent has no offset along z.
void HumanMovement::Start() {
    Transform& t = transform();
    tweens_[0] = world()
                     .tweens()
                     .LocalMoveZ(t, t.position().z + moveDistance, moveSpeed)
                     .SetEase(Ease::Linear)
                     .SetLoops(-1, LoopType::Yoyo);
    tweens_[1] = world().tweens().LocalRotate(t, {5.0f, 0.0f, 0.0f}, 0.5f).SetLoops(-1, LoopType::Yoyo);
}

void HumanMovement::OnEnable() {
    for (const TweenRef& tween : tweens_) tween.Play();
}

void HumanMovement::OnDisable() {
    for (const TweenRef& tween : tweens_) tween.Pause();
}

}  // namespace tk
