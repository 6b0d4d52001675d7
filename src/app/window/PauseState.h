#pragma once

#include <functional>

namespace tk {

// Why the app is out of the player's sight: minimised, without focus, sent to the background.
// Any of them pauses the game; the game hears "paused" once when the first reason comes and
// "resumed" once when the last one goes, however the events interleave.
class PauseState {
public:
    explicit PauseState(std::function<void(bool paused)> notify) : notify_(std::move(notify)) {}

    void SetMinimized(bool on) { Update(minimized_, on); }
    void SetFocused(bool on) { Update(unfocused_, !on); }
    void SetBackground(bool on) { Update(background_, on); }
    bool paused() const { return minimized_ || unfocused_ || background_; }

private:
    void Update(bool& reason, bool on) {
        const bool before = paused();
        reason = on;
        if (paused() != before && notify_) notify_(paused());
    }

    std::function<void(bool)> notify_;
    bool minimized_ = false;
    bool unfocused_ = false;
    bool background_ = false;
};

}  // namespace tk
