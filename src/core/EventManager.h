/*
 * Carries notices between game components through static event lists. A listener connects a method
 * to a list and keeps the returned Subscription; code with news calls the static method named like
 * the list, which passes its arguments straight to Raise. These methods check and store nothing,
 * so the values are the raiser's responsibility. Some notices answer others: GameManager replies
 * to requestPlayerData with providePlayerData, and closing the offline pop-up raises
 * addBonusMoney. A new event also needs its line in ResetStatics and in SubscriptionCount.
 */
#pragma once

#include <functional>

#include "boosters/BoosterData.h"
#include "boosters/RewardedAdType.h"
#include "core/Event.h"
#include "core/PlayerData.h"
#include "core/SceneData.h"
#include "economy/MoneySource.h"
#include "economy/UpgradeType.h"
#include "platform/DateTime.h"

namespace tk {

// The game's one channel for telling components what happened without them holding references
// to each other. Static by design; ResetStatics() empties every list when a new game starts.
class EventManager {
  public:
    using OnLaneBought = Event<>;
    using OnUpgradeBought = Event<UpgradeType>;
    using OnLevelUp = Event<>;
    using OnLevelUpButtonClicked = Event<>;
    using OnShowOfflineGainPopUp = Event<double, TimeSpan>;
    using OnShowBonusMoneyPopUp = Event<double, BonusMoneyType>;
    using OnClickBonusMoney = Event<BonusMoneyType>;
    using OnAddBonusMoney = Event<double, bool, MoneySource>;
    using OnActivateBoost = Event<BoosterType, int>;
    using OnBoostStarted = Event<BoosterData&>;
    using OnBoostEnd = Event<BoosterType>;
    using OnWatchRewarded = Event<RewardedAdType, std::function<void()>>;
    using OnWatchInterstitial = Event<>;
    using OnRewardedWatchComplete = Event<RewardedAdType>;
    using OnRewardedLoaded = Event<>;
    using OnClickClickerButton = Event<>;
    using OnSceneChanged = Event<SceneData&>;
    using OnRequestPlayerData = Event<>;
    using OnProvidePlayerData = Event<PlayerData&>;
    using OnReduceMotionChanged = Event<bool>;

    // Inline, so that every source file including this header shares one list; with a copy per
    // file, a listener connected in one would miss a raise from another.
    static inline OnLaneBought laneBought;
    static inline OnUpgradeBought upgradeBought;
    static inline OnLevelUp levelUp;
    static inline OnLevelUpButtonClicked levelUpButtonClicked;
    // Raising this pays nothing. OfflineGainsPopUp keeps the amount and pays it through
    // addBonusMoney when the player closes the pop-up.
    static inline OnShowOfflineGainPopUp showOfflineGainPopUp;
    static inline OnShowBonusMoneyPopUp showBonusMoneyPopUp;
    static inline OnClickBonusMoney clickBonusMoney;
    // The bool is addExp; both offline payers, OfflineGains and OfflineGainsPopUp, pass true.
    static inline OnAddBonusMoney addBonusMoney;
    static inline OnActivateBoost activateBoost;
    static inline OnBoostStarted boostStarted;
    static inline OnBoostEnd boostEnd;
    // The function carries the reward, as when OfflineGainsPopUp hands over its GiveReward, so
    // payment happens where that function is called.
    static inline OnWatchRewarded watchRewarded;
    static inline OnWatchInterstitial watchInterstitial;
    static inline OnRewardedWatchComplete rewardedWatchComplete;
    static inline OnRewardedLoaded rewardedLoaded;
    static inline OnClickClickerButton clickClickerButton;
    // GameManager raises this 0.2 s after a switch, when its shown map number is already the new
    // one.
    static inline OnSceneChanged sceneChanged;
    static inline OnRequestPlayerData requestPlayerData;
    // The reference leads to the record GameManager owns and saves, so a listener's change to it
    // goes into the next save.
    static inline OnProvidePlayerData providePlayerData;
    // The world's wish for less motion changed (World::reduceMotion): what runs a decoration stops it.
    static inline OnReduceMotionChanged reduceMotionChanged;

    static void LaneBought() { laneBought.Raise(); }
    static void UpgradeBought(UpgradeType t) { upgradeBought.Raise(t); }
    static void LevelUp() { levelUp.Raise(); }
    static void LevelUpButtonClicked() { levelUpButtonClicked.Raise(); }
    static void ShowOfflineGainPopUp(double amount, TimeSpan time) {
        showOfflineGainPopUp.Raise(amount, time);
    }
    static void ShowBonusMoneyPopUp(double amount, BonusMoneyType t) { showBonusMoneyPopUp.Raise(amount, t); }
    static void ClickBonusMoney(BonusMoneyType t) { clickBonusMoney.Raise(t); }
    static void AddBonusMoney(double amount, bool addExp, MoneySource source) {
        addBonusMoney.Raise(amount, addExp, source);
    }
    static void ActivateBoost(BoosterType t, int seconds) { activateBoost.Raise(t, seconds); }
    static void BoostStarted(BoosterData& data) { boostStarted.Raise(data); }
    static void BoostEnd(BoosterType t) { boostEnd.Raise(t); }
    // The action is taken by value and moved on, which spares a second copy of what it captured.
    static void WatchRewarded(RewardedAdType t, std::function<void()> action) {
        watchRewarded.Raise(t, std::move(action));
    }
    static void WatchInterstitial() { watchInterstitial.Raise(); }
    static void RewardedWatchComplete(RewardedAdType t) { rewardedWatchComplete.Raise(t); }
    static void RewardedLoaded() { rewardedLoaded.Raise(); }
    static void ClickClickerButton() { clickClickerButton.Raise(); }
    static void SceneChanged(SceneData& data) { sceneChanged.Raise(data); }
    static void RequestPlayerData() { requestPlayerData.Raise(); }
    static void ProvidePlayerData(PlayerData& data) { providePlayerData.Raise(data); }
    static void ReduceMotionChanged(bool reduce) { reduceMotionChanged.Raise(reduce); }

    static void ResetStatics();
    // Every subscription on every event: 0 once a game is gone.
    static std::size_t SubscriptionCount();
};

}  // namespace tk
