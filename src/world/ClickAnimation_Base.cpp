#include "world/ClickAnimation_Base.h"

#include "core/EventManager.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/tween/TweenManager.h"

namespace tk {

void ClickAnimation_Base::OnEnable() {
    target = &transform();
    initialScale = transform().localScale();
    clickSub_ = EventManager::clickClickerButton.Connect<&ClickAnimation_Base::OnClick>(this);
}

void ClickAnimation_Base::OnDisable() {
    clickSub_.Reset();
}

void ClickAnimation_Base::Update() {
    if (time < kShowSeconds)
        time += world().time.deltaTime;
    else {
        OnClickTimeFinished();
        SetReceivesUpdates(false);
    }
}

void ClickAnimation_Base::OnClick() {
    RestartShowTime();
}

void ClickAnimation_Base::RestartShowTime() {
    time = 0.0f;
    SetReceivesUpdates(true);
}

void ClickAnimation_Base::StartAnim() {
    Transform& t = targetObject ? *targetObject : *target;
    target = &t;
    const glm::vec3 rest = initialScale;
    world()
        .tweens()
        .Scale(t, rest * scale, animTimeInSeconds)
        .SetEase(Ease::InCubic)
        .SetLoops(2, LoopType::Yoyo)
        .OnComplete([&t, rest] { t.SetLocalScale(rest); });
}

}  // namespace tk
