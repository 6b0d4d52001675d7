#include "boosters/BonusMoney.h"

#include "boosters/BonusMoneyManager.h"
#include "core/EventManager.h"
#include "economy/CurrencyStringConverter.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "world/ShipMovement.h"

namespace tk {

void BonusMoney::OnEnable() {
    // The scene builds the button before the manager; it is found the first time it is needed.
    if (!bonusMoneyManager) bonusMoneyManager = world().FindObjectOfType<BonusMoneyManager>(true);
    // Worked out when the button appears; the pop-up works it out again at the tap.
    shownAmount_ = bonusMoneyManager ? bonusMoneyManager->GetRewardAmount(BonusMoneyType::Ship) : 0.0;
    if (amount) amount->text = CurrencyStringConverter::ConvertCurrencyToString(shownAmount_);
    FollowShip();
}

void BonusMoney::LateUpdate() {
    FollowShip();
}

void BonusMoney::FollowShip() {
    const Camera* camera = world().mainCamera;
    if (!rect_) rect_ = gameObject().GetComponent<RectTransform>();  // objects never lose one
    RectTransform* rect = rect_;
    if (!camera || !follow || !rect) return;
    const glm::vec3 screen = camera->WorldToScreenPoint(follow->position());
    // A ship beyond the edge of the view still shows its button at that edge, so that a docked
    // ship can always be collected from wherever the camera looks.
    const glm::vec2 p = glm::clamp(glm::vec2(screen) + screenOffset, kScreenMin, kScreenMax);
    rect->SetScreenPosition(p);
}

void BonusMoney::OnClick() {
    EventManager::ClickBonusMoney(BonusMoneyType::Ship);
    AnimationFinished();
}

void BonusMoney::AnimationFinished() {
    if (shipManager) shipManager->MoneyButtonAnimationFinished();
}

}  // namespace tk
