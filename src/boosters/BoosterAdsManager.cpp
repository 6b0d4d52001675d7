/*
 * Picks an offer at random on a game-time timer and asks it to show itself, once an advert has
 * been reported ready. That flag is never cleared here, so it holds back only the offers before
 * the first report.
 */
#include "boosters/BoosterAdsManager.h"

#include "boosters/Booster_Base.h"
#include "core/EventManager.h"
#include "engine/World.h"

namespace tk {

void BoosterAdsManager::OnEnable() {
    rewardedLoadedSub_ = EventManager::rewardedLoaded.Connect<&BoosterAdsManager::RewardedLoaded>(this);
}

void BoosterAdsManager::OnDisable() {
    rewardedLoadedSub_.Reset();
}

void BoosterAdsManager::Init() {
    for (Booster_Base* offer : boosters)
        if (offer) offer->Init();
}

void BoosterAdsManager::RewardedLoaded() {
    isRewardedLoaded = true;
}

void BoosterAdsManager::Update() {
    timer += world().time.deltaTime;
    if (timer > kOfferAtSeconds) {
        ShowBooster();
        // The first pick comes after about 10 s; later ones climb from -10 to past 10, about 20 s.
        // The timer restarts even when nothing was shown.
        timer = -kOfferAtSeconds;
    }
}

void BoosterAdsManager::ShowBooster() {
    if (!isRewardedLoaded) return;
    // No offers in the scene: nothing to pick from, so nothing is shown.
    if (boosters.empty()) return;
    const int index = random_.Range(0, static_cast<int>(boosters.size()));
    if (Booster_Base* offer = boosters[static_cast<std::size_t>(index)]) offer->ShowBooster();
}

}  // namespace tk
