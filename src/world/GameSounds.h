#pragma once

#include <cstdint>

#include "boosters/BoosterData.h"
#include "boosters/RewardedAdType.h"
#include "core/Subscription.h"
#include "economy/MoneySource.h"
#include "economy/UpgradeType.h"
#include "engine/Component.h"
#include "engine/ui/PressFeedback.h"
#include "platform/DateTime.h"

namespace tk {

class AudioService;
class CurrencyManager;
class HouseAdvertService;
class ShipManager;

// What the player hears: each game event asks the audio service for its sound. Events of the bus
// are heard where they are raised; the cars' payments, the ship's departure and the advert's card
// are watched from frame to frame. Without an audio service it does nothing.
class GameSounds : public Component, public PressFeedback {
  public:
    // Set by the scene.
    CurrencyManager* currencyManager = nullptr;
    ShipManager* shipManager = nullptr;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void Refused(const Button& button) override;

  private:
    void OnTap();
    void OnUpgradeBought(UpgradeType type);
    void OnLevelUp();
    void OnBonusOffer(double amount, BonusMoneyType type);
    void OnOfflineOffer(double amount, TimeSpan away);
    void OnBonusPaid(double amount, bool addExp, MoneySource source);
    void OnRewardedWatchComplete(RewardedAdType type);

    AudioService* audio_ = nullptr;
    HouseAdvertService* adverts_ = nullptr;
    int64_t tollsHeard_ = 0;
    bool shipWaiting_ = false;
    bool advertShowing_ = false;
    Subscription tapSub_, upgradeSub_, levelUpSub_, bonusOfferSub_, offlineOfferSub_, bonusPaidSub_,
        rewardSub_;
};

}  // namespace tk
