/*
 * Keeps a button's look, pulse and tappability in step with two flags: whether an advert is ready
 * and whether a Gold2X boost is running. Bus events set the flags and SetInteractability applies
 * them, though BoostStarted and BoostEnd switch the image and shadow themselves. A tap requests an
 * advert, whose callback asks for the boost over the bus; the running record then comes back
 * through BoostStarted.
 */
#include "boosters/Booster.h"

#include "core/EventManager.h"
#include "economy/BonusMultipliers.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace tk {

void Booster::OnEnable() {
    boostStartedSub_ = EventManager::boostStarted.Connect<&Booster::BoostStarted>(this);
    boostEndSub_ = EventManager::boostEnd.Connect<&Booster::BoostEnd>(this);
    rewardedLoadedSub_ = EventManager::rewardedLoaded.Connect<&Booster::OnRewardedLoaded>(this);
    motionSub_ = EventManager::reduceMotionChanged.Connect<&Booster::OnReduceMotionChanged>(this);
}

void Booster::OnDisable() {
    boostStartedSub_.Reset();
    boostEndSub_.Reset();
    rewardedLoadedSub_.Reset();
    motionSub_.Reset();
}

void Booster::Start() {
    // The pulse's target and the still size used under reduced motion are both measured from the
    // scale found here.
    defaultScaleCache = transform().localScale();
    SetInteractability();
}

void Booster::OnRewardedLoaded() {
    isRewardedLoaded = true;
    SetInteractability();
}

// A pulse already running stops at once, and one due starts when motion is allowed again.
void Booster::OnReduceMotionChanged(bool) {
    SetInteractability();
}

void Booster::SetTappable(bool tappable) {
    if (Button* button = gameObject().GetComponent<Button>()) button->interactable = tappable;
}

void Booster::ShowLook(bool shown) {
    if (Image* image = gameObject().GetComponent<Image>()) image->SetEnabled(shown);
    if (GameObject* shadow = gameObject().FindChild("Shadow")) shadow->SetActive(shown);
}

void Booster::SetInteractability() {
    // A running boost outranks a ready advert: the pulse stops and taps are refused whatever
    // isRewardedLoaded says. The image and shadow stay as BoostStarted left them.
    if (isBoostActive) {
        PopOffAnimation();
        SetTappable(false);
        return;
    }
    if (isRewardedLoaded)
        PopOnAnimation();
    else
        PopOffAnimation();
    ShowLook(isRewardedLoaded);
    if (particle) particle->SetActive(isRewardedLoaded);
}

void Booster::OnClick2X() {
    EventManager::WatchRewarded(RewardedAdType::MoneyX2, [this] { ActivateBoost(); });
}

void Booster::ActivateBoost() {
    EventManager::ActivateBoost(BoosterType::Gold2X, kBoostSeconds);
    SetTappable(false);
    // The advert has been used up. Unless another is reported ready during the boost, BoostEnd
    // leaves the button hidden.
    isRewardedLoaded = false;
    SetInteractability();
    PopOffAnimation();
}

void Booster::BoostStarted(BoosterData& data) {
    if (data.boosterType != BoosterType::Gold2X) return;
    // The record belongs to BoosterTimer, so only its address is kept. A replacement also arrives
    // here, which moves the pointer to the new record before the old one is freed.
    boosterData = &data;
    if (Image* image = gameObject().GetComponent<Image>()) image->SetEnabled(false);
    if (GameObject* shadow = gameObject().FindChild("Shadow")) shadow->SetActive(false);
    isBoostActive = true;
}

void Booster::BoostEnd(BoosterType boosterType) {
    if (boosterType != BoosterType::Gold2X) return;
    // An advert may have become ready while the boost hid the button, and only then does the look
    // return here. Otherwise the next rewardedLoaded brings it back.
    if (isRewardedLoaded) {
        if (Image* image = gameObject().GetComponent<Image>()) image->SetEnabled(true);
        SetTappable(true);
        if (GameObject* shadow = gameObject().FindChild("Shadow")) shadow->SetActive(true);
    }
    if (bonusMultiplier) bonusMultiplier->SetRewardedMoneyActive(false);
    boosterData = nullptr;
    isBoostActive = false;
}

void Booster::PopOnAnimation() {
    TweenManager& tweens = world().tweens();
    tweens.KillAll(&transform());
    // The button being there says an advert is ready; the pulse only calls the eye to it.
    if (world().reduceMotion) {
        transform().SetLocalScale(defaultScaleCache);
        return;
    }
    // The target comes from the cached scale, not the current one, so restarting in mid-pulse
    // cannot make the button creep larger. A default of 1 gives a target of 1.03 on each axis.
    tweens.Scale(transform(), defaultScaleCache + glm::vec3(0.03f), 0.5f)
        .SetEase(Ease::InCubic)
        .SetLoops(-1, LoopType::Yoyo);
}

void Booster::PopOffAnimation() {
    if (particle) particle->SetActive(false);
    world().tweens().KillAll(&transform());
}

}  // namespace tk
