#include "world/ClickAnimation_Base.h"

#include "core/EventManager.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/tween/TweenManager.h"
#include "world/ClickAnimation_Clock.h"

namespace tk {

void ClickAnimation_Base::OnEnable() {
    target = &transform();
    initialScale = transform().localScale();
    clickSub_ = EventManager::clickClickerButton.Connect<&ClickAnimation_Base::OnClick>(this);
    // The clock lives as long as the world: once found it is kept, as cars come back into the
    // lanes all the time and a service look-up compares type names.
    if (!clock_) clock_ = world().GetService<ClickAnimation_Clock>();
}

void ClickAnimation_Base::OnDisable() {
    if (clockIndex_ >= 0) clock_->Leave(*this);
    clickSub_.Reset();
}

float ClickAnimation_Base::Time() const {
    return clockIndex_ >= 0 ? clock_->TimeOf(*this) : time;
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
    if (clockIndex_ >= 0) clock_->Leave(*this);
    time = 0.0f;
    if (!clock_ || !clock_->Join(*this)) SetReceivesUpdates(true);
}

void ClickAnimation_Base::StartAnim() {
    if (world().reduceMotion) return;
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
