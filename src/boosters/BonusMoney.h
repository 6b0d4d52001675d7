#pragma once

#include <glm/glm.hpp>

#include "engine/Component.h"

namespace tk {

class BonusMoneyManager;
class GameObject;
class SceneData;
class RectTransform;
class ShipMovement;
class Text;
class Transform;

// The bonus money button the ship carries into the dock. It follows the ship across the screen,
// along a band of its own below the plaza's gates, so that it never covers a gate or a queue's
// head, and waits at the screen's edge while the ship lies beyond it.
class BonusMoney : public Component {
  public:
    // How often the amount is worked out again while the button is shown: money per car, lanes and
    // traffic change with purchases and boosters, and the button promises what a tap pays now.
    static constexpr float kRefreshSeconds = 1.0f;

    // The band, in units of its parent's rectangle: how far up it runs, and how close the button's
    // centre comes to the sides.
    float bandY = 745.0f;
    float sideMargin = 110.0f;

    // Set by the scene.
    BonusMoneyManager* bonusMoneyManager = nullptr;
    Text* amount = nullptr;
    const Transform* follow = nullptr;  // the point of the ship the button hangs over

    void OnEnable() override;
    void LateUpdate() override;

    void Init(ShipMovement* shipManager) { this->shipManager = shipManager; }
    void OnClick();
    void AnimationFinished();

    double ShownAmount() const { return shownAmount_; }

  private:
    void FollowShip();
    void ShowAmount();

    ShipMovement* shipManager = nullptr;
    RectTransform* rect_ = nullptr;  // its own, found at the first placing
    // The band's, looked up again only when the parent is another or had none: objects never lose a
    // component.
    const GameObject* bandOf_ = nullptr;
    const RectTransform* band_ = nullptr;
    double shownAmount_ = 0;
    const SceneData* shownFor_ = nullptr;  // the map whose amount is on show
    float sinceShown_ = 0;
};

}  // namespace tk
