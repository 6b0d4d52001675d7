#pragma once

#include <functional>
#include <optional>
#include <string>

#include "boosters/RewardedAdType.h"
#include "core/Subscription.h"
#include "engine/Component.h"
#include "platform/AdvertisingService.h"
#include "platform/DateTime.h"

namespace tk {

// The one component that talks to the advertising service. Everyone else asks over the bus
// (watchRewarded, watchInterstitial) and hears back through rewardedLoaded and rewardedWatchComplete.
class AdManager : public Component, public AdvertisingListener {
  public:
    static constexpr const char* kRewardedPlacement = "rewardedVideo";
    static constexpr const char* kInterstitialPlacement = "video";
    static constexpr double kInterstitialGapSeconds = 30.0;

    ~AdManager() override;

    void OnEnable() override;
    void OnDisable() override;

    void Init();
    void ShowRewarded(RewardedAdType rewardedAdType, std::function<void()> act);
    void ShowInterstitial();
    void LoadInterstitial();
    void LoadRewarded();

    void OnAdsReady(const std::string& placementId) override;
    void OnAdsDidError(const std::string& message) override;
    void OnAdsDidStart(const std::string& placementId) override;
    void OnAdsDidFinish(const std::string& placementId, AdvertResult result) override;

    // For the dump and the tests: the latest rewarded request, kept until the next one.
    std::optional<RewardedAdType> PendingRewarded() const {
        return pending_ ? std::optional(currentRewardedAdType) : std::nullopt;
    }
    bool HasPendingAction() const { return static_cast<bool>(action); }
    LocalDateTime LastTimeInterstitialShown() const { return lastTimeInterstitialShown; }
    // The service can play adverts this run (it started), or adverts are switched off and every
    // request is granted at once.
    bool CanServeRewarded() const;

  private:
    AdvertisingService* Service() const;
    LocalDateTime Now() const;

    std::function<void()> action;
    RewardedAdType currentRewardedAdType = RewardedAdType::SpeedX2;
    LocalDateTime lastTimeInterstitialShown;
    bool pending_ = false;
    bool listening_ = false;
    AdvertisingService* service_ = nullptr;
    Subscription watchRewardedSub_;
    Subscription watchInterstitialSub_;
};

}  // namespace tk
