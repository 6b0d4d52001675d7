#include "world/TutorialManager.h"

#include "core/EventManager.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"

namespace tk {

void TutorialManager::OnEnable() {
    HideHint();
    waiting_ = StartCoroutine(WaitForIdle());
    clickSub_ = EventManager::clickClickerButton.Connect<&TutorialManager::OnClick>(this);
}

void TutorialManager::OnDisable() {
    clickSub_.Reset();
}

// Counts the idle time at the end of every frame; once it reaches ten seconds the hint comes up
// and the count ends until the next enable.
Routine TutorialManager::WaitForIdle() {
    while (_totalInactiveTime < kIdleSeconds) {
        _totalInactiveTime += world().time.deltaTime;
        co_await EndOfFrame{};
    }
    ShowHint();
}

bool TutorialManager::IsFinished() const {
    const PreferenceStore* store = world().GetService<PreferenceStore>();
    return store && store->GetInt(kFinishedKey) == 1;
}

void TutorialManager::ShowHint() {
    if (IsFinished()) return;
    _isAnimPlaying = true;
    if (_container) _container->SetActive(true);
}

void TutorialManager::HideHint() {
    _isAnimPlaying = false;
    if (_container) _container->SetActive(false);
}

void TutorialManager::OnClick() {
    if (++_totalTaps == _TOTAL_TAP_NEEDED) {
        Log::Write("TutorialManager: the tap button is learnt");
        StopCoroutine(waiting_);
        if (_isAnimPlaying) HideHint();
        if (PreferenceStore* store = world().GetService<PreferenceStore>()) store->SetInt(kFinishedKey, 1);
    }
    _totalInactiveTime = 0.0f;
}

}  // namespace tk
