/*
 * Redraws all the lane barriers from the scene data's count of unlocked lanes, first on Init and
 * then at each lane purchase heard while the component is enabled.
 */
#include "traffic/LaneBarrierManager.h"

#include <string>

#include "core/EventManager.h"
#include "core/SceneData.h"
#include "engine/GameObject.h"
#include "platform/Log.h"
#include "traffic/BarrierReferenceHolder.h"

namespace tk {

namespace {
// A part the scene left unwired is null and is skipped.
void Show(GameObject* part, bool shown) {
    if (part) part->SetActive(shown);
}
}  // namespace

void LaneBarrierManager::OnEnable() {
    laneBoughtSub_ = EventManager::laneBought.Connect<&LaneBarrierManager::OnNewLaneBought>(this);
}

void LaneBarrierManager::OnDisable() {
    laneBoughtSub_.Reset();
}

void LaneBarrierManager::Init(SceneData& sceneDataIn) {
    // Only the pointer is kept, so the scene data must outlive its use here.
    sceneData = &sceneDataIn;
    SetBarriers();
}

void LaneBarrierManager::OnNewLaneBought() {
    SetBarriers();
}

void LaneBarrierManager::SetBarriers() {
    // A purchase can be announced after OnEnable but before Init.
    if (!sceneData) return;
    // Signed, so that a count of 0 gives -1: every lane is closed and none gets cones. With 3
    // unlocked, lanes 0 and 1 are clear, lane 2 shows all three parts, and lane 3 onwards lacks
    // only the cones.
    const long long lastOpen = static_cast<long long>(sceneData->unlockedLaneCount) - 1;
    for (std::size_t i = 0; i < barriers.size(); ++i) {
        const BarrierReferenceHolder* holder =
            barriers[i] ? barriers[i]->GetComponent<BarrierReferenceHolder>() : nullptr;
        if (!holder) {
            Log::Write("LaneBarrierManager: barrier " + std::to_string(i) + " has no BarrierReferenceHolder");
            continue;
        }
        const long long lane = static_cast<long long>(i);
        // The road is closed in front of every locked lane and beside the last open one; the
        // cones mark only the edge of the open road.
        const bool closed = lane >= lastOpen;
        Show(holder->barrier, closed);
        Show(holder->stopSign, closed);
        Show(holder->kukalar, lane == lastOpen);
    }
}

}  // namespace tk
