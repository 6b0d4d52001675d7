#pragma once

#include <functional>
#include <vector>

namespace tk {

// What happens to the app from outside (sent to the background and back, closed) as notifications
// into the game, and the game's own wish to quit out of it. One per running game, so that several
// games in one test process do not hear each other.
//
// Handlers run in the order they subscribed. A handler may unsubscribe itself or others while a
// notification is going on; a handler unsubscribed that way is not called afterwards, and one
// subscribed during a notification first hears the next one.
class AppLifecycle {
  public:
    using Handler = std::function<void(bool paused)>;

    int OnPause(Handler handler);               // returns an id for Unsubscribe
    int OnQuit(std::function<void()> handler);  // returns an id for Unsubscribe
    void Unsubscribe(int id);                   // unknown ids are ignored

    // Passed on as given, repeats included: whether a second "pause" means anything is for the
    // listeners to decide.
    void RaisePause(bool paused);
    // Only the first call reaches the handlers: the game saves on quit, and saves once.
    void RaiseQuit();
    bool QuitRaised() const { return quitRaised_; }

    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

  private:
    struct Subscription {
        int id;
        Handler onPause;               // set for a pause subscription
        std::function<void()> onQuit;  // set for a quit subscription
    };

    bool IsSubscribed(int id) const;

    std::vector<Subscription> subscriptions_;
    int nextId_ = 1;
    bool quitRaised_ = false;
    bool quitRequested_ = false;
};

}  // namespace tk
