#pragma once

#include <glm/glm.hpp>

#include "engine/Component.h"

namespace tk {

class BonusMoneyManager;
class SceneData;
class RectTransform;
class ShipMovement;
class Text;
class Transform;

// The bonus money button the ship carries into the dock. It stands over the ship on screen.
class BonusMoney : public Component {
  public:
    // How often the amount is worked out again while the button is shown: money per car, lanes and
    // traffic change with purchases and boosters, and the button promises what a tap pays now.
    static constexpr float kRefreshSeconds = 1.0f;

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
    void ShowAmount();

    ShipMovement* shipManager = nullptr;
    RectTransform* rect_ = nullptr;  // its own, found at the first placing
    double shownAmount_ = 0;
    const SceneData* shownFor_ = nullptr;  // the map whose amount is on show
    float sinceShown_ = 0;
};

}  // namespace tk
