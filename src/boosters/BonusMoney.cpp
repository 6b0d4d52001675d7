#include "boosters/BonusMoney.h"

#include <algorithm>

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
    const GameObject* parent = gameObject().parent();
    if (parent != bandOf_ || !band_) {
        bandOf_ = parent;
        band_ = parent ? parent->GetComponent<RectTransform>() : nullptr;
    }
    const RectTransform* band = band_;
    if (!band) return;
    const glm::vec2 origin = glm::vec2(band->ScreenPosition()) - band->pivot * band->size;
    const float x = camera->WorldToScreenPoint(follow->position()).x - origin.x;
    // A ship beyond the edge of the view still shows its button at that edge, so that a docked
    // ship can always be collected from wherever the camera looks.
    const float right = std::max(sideMargin, band->size.x - sideMargin);
    rect->SetScreenPosition(origin + glm::vec2(std::clamp(x, sideMargin, right), bandY));
}

void BonusMoney::OnClick() {
    EventManager::ClickBonusMoney(BonusMoneyType::Ship);
    AnimationFinished();
}

void BonusMoney::AnimationFinished() {
    if (shipManager) shipManager->MoneyButtonAnimationFinished();
}

}  // namespace tk
