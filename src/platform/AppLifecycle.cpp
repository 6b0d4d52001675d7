/*
 * Keeps pause and quit handlers in one list, in order of subscription and with ids from one
 * counter, and notifies them by walking a copy of it.
 */
#include "platform/AppLifecycle.h"

#include <algorithm>

namespace tk {

int AppLifecycle::OnPause(Handler handler) {
    subscriptions_.push_back({nextId_, std::move(handler), nullptr});
    return nextId_++;
}

int AppLifecycle::OnQuit(std::function<void()> handler) {
    subscriptions_.push_back({nextId_, nullptr, std::move(handler)});
    return nextId_++;
}

void AppLifecycle::Unsubscribe(int id) {
    std::erase_if(subscriptions_, [id](const Subscription& s) { return s.id == id; });
}

bool AppLifecycle::IsSubscribed(int id) const {
    return std::any_of(subscriptions_.begin(), subscriptions_.end(),
                       [id](const Subscription& s) { return s.id == id; });
}

void AppLifecycle::RaisePause(bool paused) {
    // A copy: handlers may change the subscriptions while we go through them.
    const std::vector<Subscription> current = subscriptions_;
    for (const auto& s : current) {
        // The copy still holds handlers that an earlier one has just unsubscribed, so the live
        // list is asked before each call.
        if (s.onPause && IsSubscribed(s.id)) s.onPause(paused);
    }
}

void AppLifecycle::RaiseQuit() {
    if (quitRaised_) return;
    // Set before the handlers run: one that raises quit again returns at once instead of starting
    // a second round.
    quitRaised_ = true;
    const std::vector<Subscription> current = subscriptions_;
    for (const auto& s : current) {
        if (s.onQuit && IsSubscribed(s.id)) s.onQuit();
    }
}

}  // namespace tk
