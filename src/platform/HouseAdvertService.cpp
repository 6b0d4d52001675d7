/*
 * Plays adverts by the seconds passed to Advance. Load puts a placement into loading_, where its
 * waiting time runs down until it is marked in ready_; Show uses up that mark and starts the
 * single advert on show. Close, End and the automatic end in Advance all go through Finish, which
 * tells the listeners the result. Until Initialize has accepted a game id, Load only reports an
 * error.
 */
#include "platform/HouseAdvertService.h"

#include <algorithm>
#include <cmath>

#include "platform/Log.h"

namespace tk {

namespace {

bool IsSevenDigits(const std::string& text) {
    return text.size() == 7 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

void HouseAdvertService::Initialize(const std::string& gameId, bool) {
    if (options_.neverReady) return;
    if (!IsSevenDigits(gameId)) {
        Log::Write("adverts: the game id \"" + gameId +
                   "\" is not 7 digits; adverts are unavailable this run");
        return;
    }
    initialized_ = true;
}

void HouseAdvertService::AddListener(AdvertisingListener* listener) {
    // Null and repeated listeners are ignored, so a listener gets each callback once.
    if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

void HouseAdvertService::RemoveListener(AdvertisingListener* listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

bool HouseAdvertService::IsReady(const std::string& placement) const {
    const auto it = ready_.find(placement);
    return it != ready_.end() && it->second;
}

void HouseAdvertService::Load(const std::string& placement) {
    if (!initialized_) {
        Tell([&](AdvertisingListener& l) {
            l.OnAdsDidError("adverts are unavailable: cannot load " + placement);
        });
        return;
    }
    // Asking again does not restart a wait under way, and a ready placement gets no second
    // callback.
    if (IsReady(placement) || loading_.contains(placement)) return;
    loading_[placement] = options_.loadSeconds;
}

void HouseAdvertService::Show(const std::string& placement) {
    if (showing_) {
        Tell([&](AdvertisingListener& l) { l.OnAdsDidError("an advert is already on show"); });
        return;
    }
    if (!IsReady(placement)) {
        Tell([&](AdvertisingListener& l) { l.OnAdsDidFinish(placement, AdvertResult::Failed); });
        return;
    }
    // The state is settled before the listeners hear of it, so one that calls back in sees this
    // advert on show.
    ready_[placement] = false;
    showing_ = OnShow{placement, 0.0};
    Tell([&](AdvertisingListener& l) { l.OnAdsDidStart(placement); });
}

void HouseAdvertService::Advance(double seconds) {
    // Written as a negation so that NaN is turned away along with zero and negative times.
    if (!(seconds > 0)) return;
    // Gathered first, because erasing inside the loop would invalidate its iterator. A wait of 1.0
    // s in frames of 0.4 s leaves 0.6, 0.2, then -0.2, so it is ready on the third frame.
    std::vector<std::string> done;
    for (auto& [placement, left] : loading_) {
        left -= seconds;
        if (left <= 0) done.push_back(placement);
    }
    for (const std::string& placement : done) {
        loading_.erase(placement);
        ready_[placement] = true;
        Tell([&](AdvertisingListener& l) { l.OnAdsReady(placement); });
    }
    if (!showing_) return;
    showing_->elapsed += seconds;
    // Left alone, an advert runs its countdown and then ends as it was told to.
    if (options_.autoEnd && showing_->elapsed >= options_.countdownSeconds) Finish(*options_.autoEnd);
}

bool HouseAdvertService::Close() {
    if (!CanClose()) return false;
    Finish(showing_->elapsed >= options_.countdownSeconds ? AdvertResult::Finished : AdvertResult::Skipped);
    return true;
}

bool HouseAdvertService::End(AdvertResult result) {
    if (!showing_) return false;
    Finish(result);
    return true;
}

const std::string& HouseAdvertService::ShownPlacement() const {
    static const std::string none;
    return showing_ ? showing_->placement : none;
}

int HouseAdvertService::CountdownLeft() const {
    if (!showing_) return 0;
    // The 1e-9 absorbs rounding in the summed frame times: 1.0000000001 s left shows as 1, where a
    // plain ceil would give 2.
    return static_cast<int>(std::max(0.0, std::ceil(options_.countdownSeconds - showing_->elapsed - 1e-9)));
}

bool HouseAdvertService::CanClose() const {
    if (!showing_) return false;
    return !ShownIsInterstitial() || showing_->elapsed >= options_.interstitialCloseSeconds;
}

void HouseAdvertService::Finish(AdvertResult result) {
    const std::string placement = showing_->placement;
    // Cleared before the callbacks, so that a listener can Show the next advert at once; the name
    // is copied first because the reset destroys it.
    showing_.reset();
    Tell([&](AdvertisingListener& l) { l.OnAdsDidFinish(placement, result); });
}

const char* AdvertResultName(AdvertResult result) {
    switch (result) {
        case AdvertResult::Failed:
            return "failed";
        case AdvertResult::Skipped:
            return "skipped";
        case AdvertResult::Finished:
            return "finished";
    }
    return "failed";
}

}  // namespace tk
