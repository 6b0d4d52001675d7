/*
 * Each report looks its service up in the world anew, so either service may be absent without
 * holding back the other. The design event packs its values into one colon-separated text, while
 * the app event carries them as named parameters beside a fixed event name.
 */
#include "analytics/AnalyticsManager.h"

#include <fmt/format.h>

#include "analytics/EventNames.h"
#include "engine/World.h"
#include "platform/AnalyticsService.h"
#include "platform/AppEventService.h"

namespace tk {

AnalyticsManager::~AnalyticsManager() {
    // A newer manager may already have put itself here in its constructor; clearing the pointer
    // then would cut callers off from it.
    if (Instance == this) Instance = nullptr;
}

AnalyticsService* AnalyticsManager::Analytics() const {
    return world().GetService<AnalyticsService>();
}
AppEventService* AnalyticsManager::AppEvents() const {
    return world().GetService<AppEventService>();
}

void AnalyticsManager::Init() {
    if (AnalyticsService* analytics = Analytics()) analytics->Initialize();
}

void AnalyticsManager::LogLevelUp(int level) {
    if (AnalyticsService* analytics = Analytics())
        analytics->NewDesignEvent(fmt::format("Player:Level:{}", level));
    if (AppEventService* appEvents = AppEvents())
        appEvents->LogAppEvent("fb_mobile_level_achieved", {{"fb_level", int64_t{level}}});
}

void AnalyticsManager::LogUpgrade(UpgradeType type, int level, int sceneId) {
    const std::string_view name = UpgradeTypeName(type);
    // Level 3 of "CarSpeed" in scene 1 is sent as "Upgrade:Scene_1:CarSpeed:3".
    if (AnalyticsService* analytics = Analytics())
        analytics->NewDesignEvent(fmt::format("Upgrade:Scene_{}:{}:{}", sceneId, name, level));
    if (AppEventService* appEvents = AppEvents()) {
        appEvents->LogAppEvent(
            "upgrade",
            {{"level", int64_t{level}}, {"map", int64_t{sceneId}}, {"upgradeType", std::string(name)}});
    }
}

void AnalyticsManager::RewardedAd(RewardedAdType type) {
    if (AnalyticsService* analytics = Analytics())
        analytics->NewDesignEvent(fmt::format("RewardedAd:{}", RewardedAdTypeName(type)));
    if (AppEventService* appEvents = AppEvents()) appEvents->LogAppEvent("rewarded_shown", {});
}

}  // namespace tk
