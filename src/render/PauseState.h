#pragma once

#include <functional>

namespace tk {

// Why the app is out of the player's sight: minimised, hidden, sent to the background. Any of
// them pauses the game; the game hears "paused" once when the first reason comes and "resumed"
// once when the last one goes, however the events interleave. Losing the keyboard focus is not
// among them: on a desktop a player watches the plaza from beside other windows.
class PauseState {
  public:
    explicit PauseState(std::function<void(bool paused)> notify) : notify_(std::move(notify)) {}

    void SetMinimized(bool on) { Update(minimized_, on); }
    void SetHidden(bool on) { Update(hidden_, on); }
    void SetBackground(bool on) { Update(background_, on); }
    // Kept for whoever wants to know; it never pauses.
    void SetFocused(bool on) { focused_ = on; }
    bool focused() const { return focused_; }
    bool paused() const { return minimized_ || hidden_ || background_; }

  private:
    void Update(bool& reason, bool on) {
        const bool before = paused();
        reason = on;
        if (paused() != before && notify_) notify_(paused());
    }

    std::function<void(bool)> notify_;
    bool minimized_ = false;
    bool hidden_ = false;
    bool background_ = false;
    bool focused_ = true;
};

}  // namespace tk
