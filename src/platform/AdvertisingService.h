#pragma once

#include <string>

namespace tk {

// How a shown advert ended. Only Finished earns a reward.
enum class AdvertResult { Failed, Skipped, Finished };

// What the advertising service tells the game. Calls arrive on the main thread.
class AdvertisingListener {
  public:
    virtual ~AdvertisingListener() = default;

    virtual void OnAdsReady(const std::string& placement) = 0;
    virtual void OnAdsDidError(const std::string& message) = 0;
    virtual void OnAdsDidStart(const std::string& placement) = 0;
    virtual void OnAdsDidFinish(const std::string& placement, AdvertResult result) = 0;
};

// Video adverts by placement id. A phone build would put a vendor SDK behind this; the desktop
// build shows a short house advert of its own.
class AdvertisingService {
  public:
    virtual ~AdvertisingService() = default;

    virtual void Initialize(const std::string& gameId, bool testMode) = 0;
    virtual bool IsInitialized() const = 0;
    // Listeners are not owned; remove one before it is destroyed.
    virtual void AddListener(AdvertisingListener* listener) = 0;
    virtual void RemoveListener(AdvertisingListener* listener) = 0;
    virtual bool IsReady(const std::string& placement) const = 0;
    virtual void Load(const std::string& placement) = 0;
    virtual void Show(const std::string& placement) = 0;
};

}  // namespace tk
