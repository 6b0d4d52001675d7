#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/AdvertisingService.h"

namespace tk {

// How the house adverts behave when nobody closes them.
struct HouseAdvertOptions {
    double loadSeconds = 1.0;               // a load is ready this long after it was asked for
    double countdownSeconds = 5.0;          // an advert closed before this is skipped
    double interstitialCloseSeconds = 3.0;  // an interstitial's close button waits this long
    // How an advert that no player or script closes ends once its countdown has run: the simulator
    // finishes it (or skips or fails it); the window leaves it to the player's close button.
    std::optional<AdvertResult> autoEnd = AdvertResult::Finished;
    bool neverReady = false;  // no advert can ever be played: the service never becomes available
};

// The adverts of the desktop build: a short card of the game itself, shown by the window over the
// whole screen. Everything is driven by Advance with the game's own frame time, so a simulated run
// plays its adverts exactly the same way every time; callbacks are delivered from Advance, Show,
// Close and End, all on the main thread.
class HouseAdvertService final : public AdvertisingService {
  public:
    static constexpr const char* kInterstitialPlacement = "video";

    explicit HouseAdvertService(HouseAdvertOptions options = {}) : options_(options) {}

    void Initialize(const std::string& gameId, bool testMode) override;
    bool IsInitialized() const override { return initialized_; }
    void AddListener(AdvertisingListener* listener) override;
    void RemoveListener(AdvertisingListener* listener) override;
    bool IsReady(const std::string& placement) const override;
    void Load(const std::string& placement) override;
    void Show(const std::string& placement) override;

    // One frame of `seconds`: loads become ready, the advert on show counts down.
    void Advance(double seconds);
    // The player's close button: finished after the countdown, skipped before it. An interstitial's
    // button does nothing in its first seconds. False when nothing was closed.
    bool Close();
    // Ends the advert on show with `result` at once (a script line). False when none is on show.
    bool End(AdvertResult result);

    // What the window draws.
    bool Showing() const { return showing_.has_value(); }
    const std::string& ShownPlacement() const;
    bool ShownIsInterstitial() const { return showing_ && showing_->placement == kInterstitialPlacement; }
    double SecondsShown() const { return showing_ ? showing_->elapsed : 0.0; }
    // Whole seconds left of the countdown, rounded up (5 just after the start, 0 once done).
    int CountdownLeft() const;
    bool CanClose() const;
    const HouseAdvertOptions& options() const { return options_; }

  private:
    struct OnShow {
        std::string placement;
        double elapsed = 0;
    };

    void Finish(AdvertResult result);
    template <class F>
    void Tell(F&& call) {
        // A copy: a listener may remove itself from inside its callback.
        const std::vector<AdvertisingListener*> listeners = listeners_;
        for (AdvertisingListener* l : listeners) call(*l);
    }

    HouseAdvertOptions options_;
    bool initialized_ = false;
    std::vector<AdvertisingListener*> listeners_;
    std::map<std::string, double> loading_;  // placement -> seconds until ready
    std::map<std::string, bool> ready_;
    std::optional<OnShow> showing_;
};

// The name of a show result, for logs and the state dump.
const char* AdvertResultName(AdvertResult result);

}  // namespace tk
