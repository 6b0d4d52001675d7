#include "world/UpgradeAnimation_Base.h"

#include "core/EventManager.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/tween/TweenManager.h"

namespace tk {

void UpgradeAnimation_Base::OnEnable() {
    initialScale = transform().localScale();
    upgradeBoughtSub_ = EventManager::upgradeBought.Connect<&UpgradeAnimation_Base::OnUpgradeBought>(this);
}

// A pulse cut off midway leaves the own transform at its normal size (a separate target is not reset).
void UpgradeAnimation_Base::OnDisable() {
    upgradeBoughtSub_.Reset();
    transform().SetLocalScale(initialScale);
}

// A purchase during a running pulse starts a second one on top; the last to finish sets the rest scale.
void UpgradeAnimation_Base::StartAnim() {
    if (world().reduceMotion) return;
    Transform& target = targetObject ? *targetObject : transform();
    Transform* t = &target;
    glm::vec3* rest = &initialScale;
    world()
        .tweens()
        .Scale(target, initialScale * scale, animTimeInSeconds)
        .SetEase(Ease::InCubic)
        .SetLoops(2, LoopType::Yoyo)
        .OnComplete([t, rest] { t->SetLocalScale(*rest); });
}

void UpgradeAnimation_CarSpeed::UpgradeBought(UpgradeType type) {
    scale = 1.3f;
    if (type == activeUpgradeType) StartAnim();
}

void UpgradeAnimation_Toll::UpgradeBought(UpgradeType type) {
    if (type == activeUpgradeType) StartAnim();
}

}  // namespace tk
