#include "world/GameSounds.h"

#include "core/EventManager.h"
#include "economy/CurrencyManager.h"
#include "engine/World.h"
#include "platform/AppLifecycle.h"
#include "platform/AudioService.h"
#include "platform/HouseAdvertService.h"
#include "world/ShipManager.h"

namespace tk {

void GameSounds::Awake() {
    audio_ = world().GetService<AudioService>();
    if (!audio_) return;
    adverts_ = world().GetService<HouseAdvertService>();
    world().SetService<PressFeedback>(this);
    // Whether the sounds are heard, and how loud, is the settings panel's to say.
    // Never unsubscribed: the lifecycle ends with the game, before its components.
    if (AppLifecycle* lifecycle = world().GetService<AppLifecycle>())
        lifecycle->OnPause([this](bool paused) { audio_->SetPaused(paused); });
}

void GameSounds::OnEnable() {
    if (!audio_) return;
    tapSub_ = EventManager::clickClickerButton.Connect<&GameSounds::OnTap>(this);
    upgradeSub_ = EventManager::upgradeBought.Connect<&GameSounds::OnUpgradeBought>(this);
    levelUpSub_ = EventManager::levelUp.Connect<&GameSounds::OnLevelUp>(this);
    bonusOfferSub_ = EventManager::showBonusMoneyPopUp.Connect<&GameSounds::OnBonusOffer>(this);
    offlineOfferSub_ = EventManager::showOfflineGainPopUp.Connect<&GameSounds::OnOfflineOffer>(this);
    bonusPaidSub_ = EventManager::addBonusMoney.Connect<&GameSounds::OnBonusPaid>(this);
    rewardSub_ = EventManager::rewardedWatchComplete.Connect<&GameSounds::OnRewardedWatchComplete>(this);
    // What happened while disabled is not heard afterwards.
    if (currencyManager) tollsHeard_ = currencyManager->TollsPaid();
}

void GameSounds::OnDisable() {
    tapSub_.Reset();
    upgradeSub_.Reset();
    levelUpSub_.Reset();
    bonusOfferSub_.Reset();
    offlineOfferSub_.Reset();
    bonusPaidSub_.Reset();
    rewardSub_.Reset();
}

void GameSounds::Update() {
    if (!audio_) return;
    if (currencyManager) {
        // One coin asked for each car; the mixer decides how many are heard.
        const int64_t paid = currencyManager->TollsPaid();
        for (; tollsHeard_ < paid; ++tollsHeard_) audio_->Play(Sound::Coin);
    }
    if (shipManager) {
        // The ship waits in harbour with a departure time; it sets off when that time is gone.
        const bool waiting = shipManager->SecondsToNextVoyage().has_value();
        if (shipWaiting_ && !waiting) audio_->Play(Sound::Horn);
        shipWaiting_ = waiting;
    }
    if (adverts_) {
        const bool showing = adverts_->Showing();
        if (showing && !advertShowing_) audio_->Play(Sound::AdvertCard);
        advertShowing_ = showing;
    }
}

void GameSounds::Refused(const Button&) {
    if (audio_) audio_->Play(Sound::Refused);
}

void GameSounds::OnTap() {
    audio_->Play(Sound::Tap);
}

void GameSounds::OnUpgradeBought(UpgradeType) {
    audio_->Play(Sound::Purchase);
}

void GameSounds::OnLevelUp() {
    audio_->Play(Sound::LevelUp);
}

void GameSounds::OnBonusOffer(double, BonusMoneyType) {
    audio_->Play(Sound::Offer);
}

void GameSounds::OnOfflineOffer(double, TimeSpan) {
    audio_->Play(Sound::Offer);
}

void GameSounds::OnBonusPaid(double, bool, MoneySource) {
    audio_->Play(Sound::Reward);
}

void GameSounds::OnRewardedWatchComplete(RewardedAdType) {
    audio_->Play(Sound::Reward);
}

}  // namespace tk
