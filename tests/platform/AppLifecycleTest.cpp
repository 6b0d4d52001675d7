/*
 * Checks how AppLifecycle passes pause, resume and quit to its subscribers, also when they come
 * and go during a notification. The fixture's helpers subscribe handlers that append a tagged text
 * to one shared list, so a test reads who was called, and in which order, from that list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/AppLifecycle.h"

namespace tk {
namespace {

class AppLifecycleTest : public ::testing::Test {
  protected:
    AppLifecycle lifecycle;
    std::vector<std::string> heard;

    // Returns the id that Unsubscribe takes. The name is captured by copy because the handler
    // outlives this call.
    int ListenPause(const std::string& who) {
        return lifecycle.OnPause(
            [this, who](bool paused) { heard.push_back(who + (paused ? " pause" : " resume")); });
    }
    int ListenQuit(const std::string& who) {
        return lifecycle.OnQuit([this, who] { heard.push_back(who + " quit"); });
    }
};

TEST_F(AppLifecycleTest, NotifiesInSubscriptionOrder) {
    ListenPause("a");
    ListenQuit("b");
    ListenPause("c");
    lifecycle.RaisePause(true);
    lifecycle.RaisePause(false);
    lifecycle.RaiseQuit();
    EXPECT_EQ(heard, (std::vector<std::string>{"a pause", "c pause", "a resume", "c resume", "b quit"}));
}

TEST_F(AppLifecycleTest, QuitIsRaisedOnlyOnce) {
    ListenQuit("game");
    EXPECT_FALSE(lifecycle.QuitRaised());
    lifecycle.RaiseQuit();
    lifecycle.RaiseQuit();
    EXPECT_TRUE(lifecycle.QuitRaised());
    EXPECT_EQ(heard, std::vector<std::string>{"game quit"});
}

TEST_F(AppLifecycleTest, UnsubscribedHandlersHearNothing) {
    const int pause = ListenPause("a");
    const int quit = ListenQuit("a");
    // Unsubscribe gets nothing but the id, so pause and quit handlers must not share numbers.
    EXPECT_NE(pause, quit);
    lifecycle.Unsubscribe(pause);
    lifecycle.Unsubscribe(quit);
    // An id that was not handed out is ignored.
    lifecycle.Unsubscribe(12345);
    lifecycle.RaisePause(true);
    lifecycle.RaiseQuit();
    EXPECT_TRUE(heard.empty());
}

TEST_F(AppLifecycleTest, HandlersMayChangeSubscriptionsWhileBeingNotified) {
    int second = 0;
    int late = 0;
    // A handler removed before its turn is not called, and one added during a notification waits
    // for the next. The ids are captured by reference because second is assigned after this
    // subscription.
    lifecycle.OnPause([&](bool) {
        heard.push_back("first");
        lifecycle.Unsubscribe(second);
        late = ListenPause("late");
    });
    second = ListenPause("second");
    lifecycle.RaisePause(true);
    EXPECT_EQ(heard, std::vector<std::string>{"first"});

    heard.clear();
    lifecycle.Unsubscribe(late);
    // The first handler runs again: it removes second a second time, which does no harm, and adds
    // a new "late" that stays silent in this round.
    lifecycle.RaisePause(false);
    EXPECT_EQ(heard, (std::vector<std::string>{"first"}));
}

TEST_F(AppLifecycleTest, AQuitRequestIsOnlyAWish) {
    ListenQuit("game");
    EXPECT_FALSE(lifecycle.QuitRequested());
    lifecycle.RequestQuit();
    EXPECT_TRUE(lifecycle.QuitRequested());
    EXPECT_TRUE(heard.empty());  // the app decides when to raise quit
}

TEST_F(AppLifecycleTest, TwoGamesDoNotHearEachOther) {
    AppLifecycle other;
    ListenPause("mine");
    other.RaisePause(true);
    other.RequestQuit();
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(lifecycle.QuitRequested());
}

}  // namespace
}  // namespace tk
