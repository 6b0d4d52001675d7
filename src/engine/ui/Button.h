#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/Component.h"

namespace tk {

// A pressable widget. Its click handlers are added and removed by id; a press reaches them only
// while the button is usable (interactable) and its object is shown.
class Button : public Component {
public:
    bool interactable = true;

    int AddListener(std::function<void()> handler);
    void RemoveListener(int id);
    void RemoveAllListeners();
    std::size_t ListenerCount() const { return listeners_.size(); }

    bool CanPress() const { return interactable && isActiveAndEnabled(); }
    // What a tap on the button does: nothing when it is hidden or not usable. True when it pressed.
    bool Press();

private:
    std::vector<std::pair<int, std::function<void()>>> listeners_;
    int nextId_ = 1;
};

}  // namespace tk
