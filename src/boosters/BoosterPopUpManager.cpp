/*
 * Opens a message when a rewarded advert has been watched, showing the group that matches its
 * purpose. Two bus events feed it: a bonus payment, whose amount is remembered, and the completed
 * watch, which puts that amount into words and opens the window. The payment therefore has to be
 * heard first. The purpose stays in rewardedType so that closing the window can find the group
 * again.
 */
#include "boosters/BoosterPopUpManager.h"

#include "core/EventManager.h"
#include "economy/CurrencyStringConverter.h"
#include "economy/UpgradeUI.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace tk {

void BoosterPopUpManager::OnEnable() {
    rewardedWatchCompleteSub_ =
        EventManager::rewardedWatchComplete.Connect<&BoosterPopUpManager::OnRewardedWatchComplete>(this);
    addBonusMoneySub_ = EventManager::addBonusMoney.Connect<&BoosterPopUpManager::OnBonusMoney>(this);
}

void BoosterPopUpManager::OnDisable() {
    rewardedWatchCompleteSub_.Reset();
    addBonusMoneySub_.Reset();
}

GameObject* BoosterPopUpManager::GroupOf(RewardedAdType type) const {
    switch (type) {
        case RewardedAdType::SpeedX2:
            return SpeedX2;
        case RewardedAdType::Cars:
            return Car;
        case RewardedAdType::MoneyX2:
            return GoldX2;
        case RewardedAdType::BonusMoneyX3:
            return MoneyBonusX3;
        case RewardedAdType::GateSpeed:
            return Toll;
        case RewardedAdType::UpgradeButton:
            return FreeUpgrade;
        case RewardedAdType::ExpX2:
            return ExpX2;
    }
    return nullptr;
}

// Only the pay-outs that follow an advert count; a plain collect is no reward of one.
void BoosterPopUpManager::OnBonusMoney(double amount, bool, MoneySource source) {
    if (source != MoneySource::OfflineX5 && source != MoneySource::LevelUpX10 &&
        source != MoneySource::ShipX10)
        return;
    bonusHeard_ = true;
    bonusAmount_ = amount;
}

void BoosterPopUpManager::OnRewardedWatchComplete(RewardedAdType type) {
    rewardedType = type;
    if (type == RewardedAdType::BonusMoneyX3) SayBonusMoney();
    if (type == RewardedAdType::UpgradeButton) SayFreeUpgrade();
    // Cleared after a watch of whatever type, so that a later advert cannot repeat an amount that
    // was paid for an earlier one.
    bonusHeard_ = false;
    ActivateRewardedImgAndText(true);
    if (popUp) popUp->SetActive(true);
}

void BoosterPopUpManager::SayBonusMoney() {
    if (!moneyBonusText) return;
    // With no payment heard since the last watch, the text names no amount, since bonusAmount_ may
    // still hold an old one.
    if (!bonusHeard_) {
        moneyBonusText->text = "Bonus money";
        return;
    }
    moneyBonusText->text = CurrencyStringConverter::ConvertCurrencyToString(bonusAmount_);
    moneyBonusText->text += " bonus money";
}

void BoosterPopUpManager::SayFreeUpgrade() {
    const UpgradeUI::FreeUpgrade given =
        upgradeUI ? upgradeUI->FreeUpgradeOfAdvert() : UpgradeUI::FreeUpgrade{};
    const auto i = static_cast<std::size_t>(given.type);
    // One check covers both ends of the range: the cast turns a negative type such as -1 into a
    // huge index, and 5 lies just past the last name. Either gets the general wording instead of
    // an out-of-range read.
    if (i >= upgradeNames.size()) {
        if (freeUpgradeText) freeUpgradeText->text = "A free upgrade";
        return;
    }
    if (freeUpgradeText) freeUpgradeText->text = upgradeNames[i] + " to Lvl " + std::to_string(given.level);
    if (freeUpgradeIcon) freeUpgradeIcon->icon = upgradeIcons[i];
}

void BoosterPopUpManager::OnContinue() {
    ActivateRewardedImgAndText(false);
    if (popUp) popUp->SetActive(false);
}

void BoosterPopUpManager::ActivateRewardedImgAndText(bool activate) {
    // A purpose without a group, or one whose group the scene left unset, gives null here and
    // changes nothing.
    if (GameObject* group = GroupOf(rewardedType)) group->SetActive(activate);
}

bool BoosterPopUpManager::IsOpen() const {
    return popUp && popUp->activeSelf();
}

}  // namespace tk
