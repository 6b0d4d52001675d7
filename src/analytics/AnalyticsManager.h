#pragma once

#include "boosters/RewardedAdType.h"
#include "economy/UpgradeType.h"
#include "engine/Component.h"

namespace tk {

class AnalyticsService;
class AppEventService;

// The one place that formats and sends what the game reports: level-ups, purchases and watched
// adverts, each as a design event to the game analytics service first and as an app event to the
// social network's service second. Fire and forget; without a service nothing is sent.
class AnalyticsManager : public Component {
  public:
    // The one manager, set when it is created; the shop, the level logic and the adverts call it here.
    static inline AnalyticsManager* Instance = nullptr;
    static void ResetStatics() { Instance = nullptr; }

    AnalyticsManager() { Instance = this; }
    ~AnalyticsManager() override;

    // Start-up: initialises the game analytics service.
    void Init();
    void LogLevelUp(int level);
    // `level` is the level after the purchase (for a lane, the open lanes after it).
    void LogUpgrade(UpgradeType type, int level, int sceneId);
    // A rewarded video watched to the end, before its reward is granted. Never for a reward granted
    // without a video.
    void RewardedAd(RewardedAdType type);

  private:
    AnalyticsService* Analytics() const;
    AppEventService* AppEvents() const;
};

}  // namespace tk
