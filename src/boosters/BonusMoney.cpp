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
    ShowAmount();
    FollowShip();
}

// Worked out when the button appears, again as soon as another map is shown and once a second,
// so that it shows what the pop-up, which works it out at the tap, would offer.
void BonusMoney::LateUpdate() {
    sinceShown_ += world().time.deltaTime;
    const SceneData* shown = bonusMoneyManager ? bonusMoneyManager->GetSceneData() : nullptr;
    if (shown != shownFor_ || sinceShown_ >= kRefreshSeconds) ShowAmount();
    FollowShip();
}

void BonusMoney::ShowAmount() {
    shownFor_ = bonusMoneyManager ? bonusMoneyManager->GetSceneData() : nullptr;
    sinceShown_ = 0;
    shownAmount_ = bonusMoneyManager ? bonusMoneyManager->GetRewardAmount(BonusMoneyType::Ship) : 0.0;
    if (amount) amount->text = CurrencyStringConverter::ConvertCurrencyToString(shownAmount_);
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
