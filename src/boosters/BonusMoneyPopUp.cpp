/*
 * Keeps the bonus amount announced for one source and pays it out once the player chooses how to
 * collect it. Init stores the amount and opens the window, and both ways of collecting read that
 * stored value, so it has to run before either click. A plain click pays straight away, while the
 * advert click only sends a request and leaves the payment to a callback.
 */
#include "boosters/BonusMoneyPopUp.h"

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "economy/CurrencyStringConverter.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"

namespace tk {

void BonusMoneyPopUp::OnEnable() {
    showBonusMoneyPopUpSub_ = EventManager::showBonusMoneyPopUp.Connect<&BonusMoneyPopUp::Init>(this);
}

void BonusMoneyPopUp::OnDisable() {
    showBonusMoneyPopUpSub_.Reset();
}

void BonusMoneyPopUp::Init(double amountIn, BonusMoneyType typeIn) {
    // Pop-ups for other sources hear the same announcement, so a mismatch must leave both the
    // amount and the window untouched.
    if (typeIn != bonusMoneyType) return;
    type = typeIn;
    amount = amountIn;
    if (amountText) amountText->text = CurrencyStringConverter::ConvertCurrencyToString(amount);
    if (popUp) popUp->SetActive(true);
}

void BonusMoneyPopUp::ClickNormal() {
    EventManager::AddBonusMoney(amount, false, PlainSource());
    if (popUp) popUp->SetActive(false);
    if (GameManager::PlayerData && GameManager::PlayerData->level >= kInterstitialFromLevel)
        EventManager::WatchInterstitial();
}

void BonusMoneyPopUp::ClickRewarded() {
    // The window stays open until the callback runs, and an unfinished advert therefore costs the
    // player nothing. GiveReward then closes it and pays, turning 200 into 2000.
    EventManager::WatchRewarded(RewardedAdType::BonusMoneyX3, [this] { GiveReward(); });
}

void BonusMoneyPopUp::GiveReward() {
    if (popUp) popUp->SetActive(false);
    EventManager::AddBonusMoney(amount * kRewardFactor, false, RewardedSource());
}

MoneySource BonusMoneyPopUp::PlainSource() const {
    return bonusMoneyType == BonusMoneyType::Ship ? MoneySource::Ship : MoneySource::LevelUp;
}

MoneySource BonusMoneyPopUp::RewardedSource() const {
    return bonusMoneyType == BonusMoneyType::Ship ? MoneySource::ShipX10 : MoneySource::LevelUpX10;
}

bool BonusMoneyPopUp::IsOpen() const {
    return popUp && popUp->activeSelf();
}

}  // namespace tk
