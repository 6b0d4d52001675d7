/*
 * Starts one endless linear rotation on the object's transform, then pauses and resumes that same
 * tween as the component is disabled and enabled.
 */
#include "traffic/PortalAnimations.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/tween/TweenManager.h"

namespace tk {

void PortalAnimations::Start() {
    // A direction of −1 gives −360 degrees; being a whole turn, each restart joins the end of the
    // last without a jump.
    const float turn = static_cast<float>(direction * 360);
    tweens_[0] = world()
                     .tweens()
                     .LocalRotate(transform(), {0.0f, 0.0f, turn}, static_cast<float>(tourDuration),
                                  RotateMode::FastBeyond360)
                     .SetRelative()
                     .SetEase(Ease::Linear)
                     .SetLoops(-1, LoopType::Restart);
}

void PortalAnimations::OnEnable() {
    for (const TweenRef& tween : tweens_) tween.Play();
}

void PortalAnimations::OnDisable() {
    for (const TweenRef& tween : tweens_) tween.Pause();
}

}  // namespace tk
