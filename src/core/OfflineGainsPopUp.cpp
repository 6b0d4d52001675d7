/*
 * Shows the offline amount it receives by event and pays it once the player chooses: Close pays it
 * as it is, while Rewarded asks for a video whose completion action, GiveReward, pays the larger
 * sum.
 */
#include "core/OfflineGainsPopUp.h"

#include "core/EventManager.h"
#include "economy/CurrencyStringConverter.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"

namespace tk {

// Listens only while enabled; OnDisable drops the subscription.
void OfflineGainsPopUp::OnEnable() {
    showOfflineGainPopUpSub_ = EventManager::showOfflineGainPopUp.Connect<&OfflineGainsPopUp::Init>(this);
}

void OfflineGainsPopUp::OnDisable() {
    showOfflineGainPopUpSub_.Reset();
}

void OfflineGainsPopUp::Init(double amountIn, TimeSpan time) {
    amount = amountIn;
    away_ = time;
    if (popUp) popUp->SetActive(true);
    if (amountText) amountText->text = CurrencyStringConverter::ConvertCurrencyToString(amount);
    if (offlineAmountText) offlineAmountText->text = FormatHoursMinutesSeconds(time);
}

bool OfflineGainsPopUp::Open() const {
    return popUp && popUp->activeInHierarchy();
}

void OfflineGainsPopUp::Close() {
    EventManager::AddBonusMoney(amount, true, MoneySource::Offline);
    if (popUp) popUp->SetActive(false);
}

void OfflineGainsPopUp::Rewarded() {
    // The action captures this, so the component must still exist when it runs.
    EventManager::WatchRewarded(RewardedAdType::BonusMoneyX3, [this] { GiveReward(); });
}

void OfflineGainsPopUp::GiveReward() {
    if (popUp) popUp->SetActive(false);
    // An amount of 200 pays 1000 here, against 200 through Close.
    EventManager::AddBonusMoney(amount * kRewardFactor, true, MoneySource::OfflineX5);
}

}  // namespace tk
