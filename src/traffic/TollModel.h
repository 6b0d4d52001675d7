#pragma once

namespace tk {

class GameObject;

// One gate model, chosen by the map's toll-speed level; its moving part is the arm.
struct TollModel {
    GameObject* tollModel = nullptr;
    GameObject* tollMovingPart = nullptr;
};

}  // namespace tk
