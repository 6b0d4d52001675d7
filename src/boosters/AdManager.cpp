/*
 * Turns advert requests from the event bus into calls on the advertising service, and the
 * service's callbacks into rewards and bus events. Init has to run before a real advert can be
 * shown, since it fetches the service pointer that the load and show calls use. A rewarded request
 * is stored first and its reward runs once the service reports a finished video; with adverts
 * switched off it runs at once. Interstitials are spaced by time.
 */
#include "boosters/AdManager.h"

#include "analytics/AnalyticsManager.h"
#include "core/EventManager.h"
#include "economy/BonusMultipliers.h"
#include "engine/World.h"
#include "platform/Clock.h"
#include "platform/Settings.h"

namespace tk {

AdManager::~AdManager() {
    // The service knows this object as a listener from Init on, so it must be told before the
    // object goes.
    if (listening_ && service_) service_->RemoveListener(this);
}

void AdManager::OnEnable() {
    watchRewardedSub_ = EventManager::watchRewarded.Connect<&AdManager::ShowRewarded>(this);
    watchInterstitialSub_ = EventManager::watchInterstitial.Connect<&AdManager::ShowInterstitial>(this);
    // The gap counts from here too, so the first interstitial also waits 30 seconds.
    lastTimeInterstitialShown = Now();
}

void AdManager::OnDisable() {
    watchRewardedSub_.Reset();
    watchInterstitialSub_.Reset();
}

AdvertisingService* AdManager::Service() const {
    return world().GetService<AdvertisingService>();
}

LocalDateTime AdManager::Now() const {
    const Clock* clock = world().GetService<Clock>();
    return clock ? clock->Now() : LocalDateTime{};
}

bool AdManager::CanServeRewarded() const {
    if (BonusMultipliers::isNoAdsActive) return true;
    const AdvertisingService* service = Service();
    return service && service->IsInitialized();
}

void AdManager::Init() {
    service_ = Service();
    if (service_) {
        // Listening starts before Initialize, so a callback made during start-up is not missed.
        service_->AddListener(this);
        listening_ = true;
        const Settings* settings = world().GetService<Settings>();
        service_->Initialize(settings ? settings->advertisingGameId : std::string(), false);
    }
    LoadInterstitial();
    LoadRewarded();
}

void AdManager::LoadInterstitial() {
    if (service_) service_->Load(kInterstitialPlacement);
}

void AdManager::LoadRewarded() {
    if (BonusMultipliers::isNoAdsActive) {
        EventManager::RewardedLoaded();
        return;
    }
    if (service_) service_->Load(kRewardedPlacement);
}

void AdManager::ShowRewarded(RewardedAdType rewardedAdType, std::function<void()> act) {
    // Stored before Show, because OnAdsDidFinish reads the action and type back from these fields.
    action = std::move(act);
    currentRewardedAdType = rewardedAdType;
    pending_ = true;
    if (!BonusMultipliers::isNoAdsActive) {
        if (service_) service_->Show(kRewardedPlacement);
        return;
    }
    // Adverts off: granted at once, and no analytics event on this road.
    if (action) action();
    EventManager::RewardedWatchComplete(rewardedAdType);
}

void AdManager::ShowInterstitial() {
    if (BonusMultipliers::isNoAdsActive) return;
    // A request 29 s after the last interstitial finished is dropped, not queued; at 30 s it
    // passes.
    if ((Now() - lastTimeInterstitialShown).TotalSeconds() < kInterstitialGapSeconds) return;
    if (service_) service_->Show(kInterstitialPlacement);
}

void AdManager::OnAdsReady(const std::string& placementId) {
    if (placementId == kRewardedPlacement) EventManager::RewardedLoaded();
}

void AdManager::OnAdsDidError(const std::string&) {}

void AdManager::OnAdsDidStart(const std::string&) {
    LoadRewarded();
}

void AdManager::OnAdsDidFinish(const std::string& placementId, AdvertResult result) {
    if (placementId == kInterstitialPlacement) {
        lastTimeInterstitialShown = Now();
        // The next interstitial needs a load of its own.
        LoadInterstitial();
        return;
    }
    // Any other result ends here: no report, no reward and no completion event.
    if (result != AdvertResult::Finished) return;
    // Kept aside first: the reward may ask for another advert, which replaces the pending request.
    const std::function<void()> reward = action;
    const RewardedAdType type = currentRewardedAdType;
    // Only a video watched to the end is reported, before its reward runs.
    if (AnalyticsManager::Instance) AnalyticsManager::Instance->RewardedAd(type);
    if (reward) reward();
    EventManager::RewardedWatchComplete(type);
}

}  // namespace tk
