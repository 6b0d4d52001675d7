#include "economy/DudUpgradeMarks.h"

#include "core/EventManager.h"

namespace tk {

// Subscribed from creation on, also while hidden, so the marks never work from a stale map once shown.
void DudUpgradeMarks::Awake() {
    SubscribeOnce();
}

// An object still hidden at Init has not woken yet; it must hear the map changes all the same.
void DudUpgradeMarks::SubscribeOnce() {
    if (sceneChangedSub_.Connected()) return;
    sceneChangedSub_ = EventManager::sceneChanged.Connect<&DudUpgradeMarks::OnSceneChanged>(this);
}

// Hiding ends the check routine; after Init it is picked up again when shown.
void DudUpgradeMarks::OnEnable() {
    if (_upgradeShop) StartCheck();
}

void DudUpgradeMarks::Init(UpgradeShop* upgradeShop, SceneData& sceneData) {
    SubscribeOnce();
    _upgradeShop = upgradeShop;
    activeSceneData = &sceneData;
    StartCheck();
}

void DudUpgradeMarks::OnSceneChanged(SceneData& sceneData) {
    activeSceneData = &sceneData;
}

void DudUpgradeMarks::StartCheck() {
    StopCoroutine(checkRoutine_);
    checkRoutine_ = StartCoroutine(CheckUpgradeCanBeBought());
}

Routine DudUpgradeMarks::CheckUpgradeCanBeBought() {
    for (;;) {
        if (activeSceneData && _upgradeShop) ShowMarks(*_upgradeShop, *activeSceneData);
        co_await WaitForSeconds{0.5f};
    }
}

}  // namespace tk
