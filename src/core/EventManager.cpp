/*
 * Empties and counts the listener lists of the twenty game events, naming every list by hand in
 * both functions.
 */
#include "core/EventManager.h"

namespace tk {

// The lists are static and outlive a single game, so one left out here would carry its old
// listeners into the next.
void EventManager::ResetStatics() {
    laneBought.Clear();
    upgradeBought.Clear();
    levelUp.Clear();
    levelUpButtonClicked.Clear();
    showOfflineGainPopUp.Clear();
    showBonusMoneyPopUp.Clear();
    clickBonusMoney.Clear();
    addBonusMoney.Clear();
    activateBoost.Clear();
    boostStarted.Clear();
    boostEnd.Clear();
    watchRewarded.Clear();
    watchInterstitial.Clear();
    rewardedWatchComplete.Clear();
    rewardedLoaded.Clear();
    clickClickerButton.Clear();
    sceneChanged.Clear();
    requestPlayerData.Clear();
    providePlayerData.Clear();
    reduceMotionChanged.Clear();
}

// Sums the same lists that ResetStatics clears. An event missing from this sum could keep a
// leftover listener while the total still reads 0.
std::size_t EventManager::SubscriptionCount() {
    return laneBought.Count() + upgradeBought.Count() + levelUp.Count() + levelUpButtonClicked.Count() +
           showOfflineGainPopUp.Count() + showBonusMoneyPopUp.Count() + clickBonusMoney.Count() +
           addBonusMoney.Count() + activateBoost.Count() + boostStarted.Count() + boostEnd.Count() +
           watchRewarded.Count() + watchInterstitial.Count() + rewardedWatchComplete.Count() +
           rewardedLoaded.Count() + clickClickerButton.Count() + sceneChanged.Count() +
           requestPlayerData.Count() + providePlayerData.Count() + reduceMotionChanged.Count();
}

}  // namespace tk
