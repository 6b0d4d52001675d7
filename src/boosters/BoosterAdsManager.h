#pragma once

#include <cstdint>
#include <vector>

#include "core/Subscription.h"
#include "engine/Component.h"
#include "engine/Random.h"

namespace tk {

class Booster_Base;

// Every 20 s, once some rewarded advert was reported ready, shows one offer picked at random.
class BoosterAdsManager : public Component {
  public:
    // The timer shows an offer once it passes this, then starts again this far below zero.
    static constexpr float kOfferAtSeconds = 10.0f;

    // Set by the scene.
    std::vector<Booster_Base*> boosters;

    // The offers draw from a generator of their own, so that they never shift the traffic's numbers.
    void SeedOffers(uint64_t seed) { random_.Seed(seed); }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void Init();
    void RewardedLoaded();
    void ShowBooster();

    float Timer() const { return timer; }
    // Game seconds until the next pick of an offer (which shows one only once an advert was ready).
    float SecondsToNextOffer() const { return timer < kOfferAtSeconds ? kOfferAtSeconds - timer : 0.0f; }
    bool IsRewardedLoaded() const { return isRewardedLoaded; }

  private:
    float timer = 0.0f;
    bool isRewardedLoaded = false;
    Random random_;
    Subscription rewardedLoadedSub_;
};

}  // namespace tk
