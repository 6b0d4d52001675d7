#include "boosters/RewardedAdButton.h"

#include "boosters/AdManager.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/RectTransform.h"

namespace tk {

void RewardedAdButton::OnEnable() {
    Refresh();
}

void RewardedAdButton::LateUpdate() {
    Refresh();
}

// The wrapper may be built after the pop-up, so it is looked for until found. A world without
// one (a test of the pop-up alone) keeps the button.
bool RewardedAdButton::AdvertCanPlay() {
    if (!adManager_) adManager_ = world().FindObjectOfType<AdManager>(true);
    return !adManager_ || adManager_->CanServeRewarded();
}

void RewardedAdButton::Refresh() {
    if (!advertButton) return;
    const bool canPlay = AdvertCanPlay();
    if (advertButton->activeSelf() == canPlay) return;
    advertButton->SetActive(canPlay);
    if (!plainButton) return;
    if (!placed_) {
        plainPlace_ = plainButton->anchoredPosition();
        placed_ = true;
    }
    plainButton->SetAnchoredPosition(canPlay ? plainPlace_ : glm::vec2{0.0f, plainPlace_.y});
}

}  // namespace tk
