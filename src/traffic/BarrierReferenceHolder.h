#pragma once

#include "engine/Component.h"

namespace tk {

class GameObject;

// The three parts of one lane's barrier, wired by the scene.
class BarrierReferenceHolder : public Component {
  public:
    GameObject* stopSign = nullptr;
    GameObject* barrier = nullptr;
    GameObject* kukalar = nullptr;  // the cone set, shown only in front of the last open lane
};

}  // namespace tk
