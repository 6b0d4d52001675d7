#pragma once

#include <glm/glm.hpp>

#include "engine/Component.h"

namespace tk {

class Animator;
class GameObject;
class RectTransform;
class Text;

// The floating "+amount" over a lane's gate: one label per lane, shown only while it rises.
//
// A busy lane pays faster than a label can rise, and a label that restarted at every payment
// would never get off the gate. So a payment that comes early in a rise is added into the amount
// on show (the number counts up while it is still low and clear), and one that comes later waits
// for the rise to end and then rises on its own, together with any others that came meanwhile.
// Every amount is shown once, whole, and each lane has one label on screen at a time.
class ProfitUI : public Component {
  public:
    // Clip time of the rise within which a payment is added into the amount on show.
    static constexpr float kMergeSeconds = 0.5f;

    glm::vec3 v3{0.0f};                    // the label's last screen position
    glm::vec3 offset{20.0f, 10.0f, 0.0f};  // from the gate's screen point: right and up
    Animator* anim = nullptr;              // on this object
    Text* text = nullptr;                  // on this object
    // Neighbouring lanes' labels stand in two rows, so that each has two lanes' width to itself:
    // the world's lane width, this lane's row (0 or 1) and how much higher the second row stands.
    float laneWidth = 0.0f;
    int row = 0;
    float rowStep = 0.0f;

    void Awake() override;
    void Update() override;

    // caller: the object over which the amount appears (the lane's "Toll").
    void Init(GameObject* caller, double amount, float animSpeed);
    // Hides the label at once and forgets what waited: its map is no longer shown.
    void Clear();

    bool IsRising() const;
    double ShownAmount() const { return shownAmount_; }
    double WaitingAmount() const { return waiting_ ? waitingAmount_ : 0.0; }

  private:
    bool ClipRising() const;  // the rise's clip is within its shown time, whether the label is shown or not
    void StartRise(GameObject* caller, double amount, float animSpeed);
    void ShowAmount(double amount);
    void MoveParentTo(const glm::vec3& screenPoint);
    void FitToLanes(const glm::vec3& gate, const glm::vec3& gateOnScreen);

    double shownAmount_ = 0;
    bool waiting_ = false;
    double waitingAmount_ = 0;
    GameObject* waitingCaller_ = nullptr;
    float waitingSpeed_ = 1.0f;

    // The parent's RectTransform, looked up again only when the parent is another: every payment
    // places the label, and objects never lose a component.
    const GameObject* rectOf_ = nullptr;
    RectTransform* parentRect_ = nullptr;
    RectTransform* textRect_ = nullptr;
};

}  // namespace tk
