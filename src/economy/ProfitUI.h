#pragma once

#include <glm/glm.hpp>

#include "engine/Component.h"

namespace tk {

class Animator;
class GameObject;
class RectTransform;
class Text;

// The floating "+amount" over a lane's gate. Each lane re-uses its own label for every payment:
// a new payment moves it and restarts its rise animation.
class ProfitUI : public Component {
  public:
    glm::vec3 v3{0.0f};                    // the label's last screen position
    glm::vec3 offset{20.0f, 10.0f, 0.0f};  // from the gate's screen point: right and up
    Animator* anim = nullptr;              // on this object
    Text* text = nullptr;                  // on this object

    void Awake() override;

    // caller: the object over which the amount appears (the lane's "Toll").
    void Init(GameObject* caller, double amount, float animSpeed);

  private:
    void MoveParentTo(const glm::vec3& screenPoint);

    // The parent's RectTransform, looked up again only when the parent is another: every payment
    // places the label, and objects never lose a component.
    const GameObject* rectOf_ = nullptr;
    RectTransform* parentRect_ = nullptr;
};

}  // namespace tk
