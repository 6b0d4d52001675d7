#pragma once

#include <glm/glm.hpp>

#include "engine/Component.h"

namespace tk {

class BonusMoneyManager;
class RectTransform;
class ShipMovement;
class Text;
class Transform;

// The bonus money button the ship carries into the dock. It stands over the ship on screen.
class BonusMoney : public Component {
  public:
    // Where the button may stand on the 720 x 1280 screen: clear of the top bar and the upgrade panel.
    static constexpr glm::vec2 kScreenMin{110.0f, 300.0f};
    static constexpr glm::vec2 kScreenMax{610.0f, 1120.0f};

    // Set by the scene.
    BonusMoneyManager* bonusMoneyManager = nullptr;
    Text* amount = nullptr;
    const Transform* follow = nullptr;    // the point of the ship the button hangs over
    glm::vec2 screenOffset{0.0f, 60.0f};  // above that point

    void OnEnable() override;
    void LateUpdate() override;

    void Init(ShipMovement* shipManager) { this->shipManager = shipManager; }
    void OnClick();
    void AnimationFinished();

    double ShownAmount() const { return shownAmount_; }

  private:
    void FollowShip();

    ShipMovement* shipManager = nullptr;
    RectTransform* rect_ = nullptr;  // its own, found at the first placing
    double shownAmount_ = 0;
};

}  // namespace tk
