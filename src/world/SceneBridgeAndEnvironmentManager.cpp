/*
 * Shows the one bridge that matches the record's open lane count. Init stores the record and shows
 * its bridge; after that each lane purchase event repeats the choice, reading the count as stored
 * at that moment.
 */
#include "world/SceneBridgeAndEnvironmentManager.h"

#include <algorithm>

#include "core/EventManager.h"
#include "engine/GameObject.h"

namespace tk {

void SceneBridgeAndEnvironmentManager::OnEnable() {
    upgradeBoughtSub_ =
        EventManager::upgradeBought.Connect<&SceneBridgeAndEnvironmentManager::UpgradeBought>(this);
    laneBoughtSub_ = EventManager::laneBought.Connect<&SceneBridgeAndEnvironmentManager::SetBridge>(this);
}

void SceneBridgeAndEnvironmentManager::OnDisable() {
    upgradeBoughtSub_.Reset();
    laneBoughtSub_.Reset();
}

void SceneBridgeAndEnvironmentManager::Init(SceneData& record) {
    sceneData = &record;
    SetBridge();
}

void SceneBridgeAndEnvironmentManager::SetBridge() {
    // Without entries the last index would be -1, below the clamp's lower bound.
    if (bridges.empty()) return;
    for (GameObject* o : bridges)
        if (o) o->SetActive(false);
    // A lane count beyond the bridges (a damaged save) shows the widest one, never past the list.
    const long long last = static_cast<long long>(bridges.size()) - 1;
    // Three lanes give index 2. A count of 0 gives -1, which is raised to the first bridge.
    const long long index = std::clamp(static_cast<long long>(sceneData->unlockedLaneCount) - 1, 0LL, last);
    if (GameObject* bridge = bridges[static_cast<std::size_t>(index)]) bridge->SetActive(true);
}

int SceneBridgeAndEnvironmentManager::ShownBridge() const {
    // Reads the objects' own active flags, so it reports what is switched on rather than a
    // remembered index.
    for (std::size_t i = 0; i < bridges.size(); ++i)
        if (bridges[i] && bridges[i]->activeSelf()) return static_cast<int>(i);
    return -1;
}

}  // namespace tk
