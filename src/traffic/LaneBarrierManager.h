#pragma once

#include <vector>

#include "core/Subscription.h"
#include "engine/Component.h"

namespace tk {

class GameObject;
class SceneData;

// Closes off the lanes of a map that are not open yet: every locked lane and the last open one
// show a barrier and a stop sign, and the last open one also its cones.
class LaneBarrierManager : public Component {
  public:
    // Set by the scene: one object per lane of the map, in lane order, each with a BarrierReferenceHolder.
    std::vector<GameObject*> barriers;

    void OnEnable() override;
    void OnDisable() override;

    void Init(SceneData& sceneData);
    void SetBarriers();
    void OnNewLaneBought();

  private:
    SceneData* sceneData = nullptr;
    Subscription laneBoughtSub_;
};

}  // namespace tk
