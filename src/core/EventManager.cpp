#include "core/EventManager.h"

namespace tk {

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
}

}  // namespace tk
