/*
 * Checks the static event bus: who is called, in which order, and what happens when handlers
 * change the bus while it raises. Connect returns a Subscription that owns one entry and ends it
 * when reset, overwritten or destroyed, so the tests keep these holders alive for as long as they
 * expect calls. Listeners append to a shared Journal, and comparing its lines with a written-out
 * list proves both the calls and their order. Because the events are static, the fixture resets
 * them around each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "content/GameStatics.h"
#include "core/EventManager.h"

namespace tk {
namespace {

struct Journal {
    std::vector<std::string> lines;
};

// A listener whose handlers write into a shared journal and can act on the bus while it raises.
class Listener {
  public:
    // Keeps a reference, so the journal must outlive the listener; the fixture's does, as the
    // locals of a test are destroyed first.
    Listener(Journal& j, std::string id) : journal(j), name(std::move(id)) {}
    // Writes its line before acting, so the lines of a nested raise come after it. The three
    // switches are then applied in this order: leave, bring in another listener, raise the lane
    // event.
    void Bought(UpgradeType t) {
        journal.lines.push_back(name + " bought " + std::to_string(static_cast<int>(t)));
        if (unsubscribeSelf) own.Reset();
        // The new entry calls subscribeOther but its holder lives here, so it ends with this
        // listener or when the handler assigns a new one.
        if (subscribeOther) other = EventManager::upgradeBought.Connect<&Listener::Bought>(subscribeOther);
        if (raiseLane && t == UpgradeType::Lane) EventManager::LaneBought();
    }
    void Lane() { journal.lines.push_back(name + " lane"); }
    void LevelUp() { journal.lines.push_back(name + " level"); }

    Journal& journal;
    std::string name;
    bool unsubscribeSelf = false;
    bool raiseLane = false;
    Listener* subscribeOther = nullptr;
    Subscription own;    // ended by the handler when unsubscribeSelf
    Subscription other;  // of subscribeOther, made by the handler
};

class EventManagerTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetGameStatics(); }
    void TearDown() override { ResetGameStatics(); }
    Journal journal;
};

TEST_F(EventManagerTest, RaisingWithoutSubscribersDoesNothing) {
    EventManager::WatchInterstitial();
    EventManager::UpgradeBought(UpgradeType::Money);
    EXPECT_EQ(EventManager::watchInterstitial.Count(), 0u);
}

// Subscribing the same pair again adds a second entry. Duplicates are not merged, so a is called
// both before and after b.
TEST_F(EventManagerTest, HandlersRunInSubscriptionOrderAndTwiceWhenSubscribedTwice) {
    Listener a(journal, "a"), b(journal, "b");
    const Subscription first = EventManager::levelUp.Connect<&Listener::LevelUp>(&a);
    const Subscription second = EventManager::levelUp.Connect<&Listener::LevelUp>(&b);
    const Subscription third = EventManager::levelUp.Connect<&Listener::LevelUp>(&a);
    EventManager::LevelUp();
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"a level", "b level", "a level"}));
}

// In the first raise a leaves and adds late, yet b is still reached and late is not called. In the
// second a is gone and late comes after b, having joined at the end.
TEST_F(EventManagerTest, ARaiseCallsExactlyTheSubscriptionsPresentWhenItBegan) {
    Listener a(journal, "a"), b(journal, "b"), late(journal, "late");
    a.unsubscribeSelf = true;
    a.subscribeOther = &late;
    a.own = EventManager::upgradeBought.Connect<&Listener::Bought>(&a);
    const Subscription ofB = EventManager::upgradeBought.Connect<&Listener::Bought>(&b);
    EventManager::UpgradeBought(UpgradeType::CarSpeed);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"a bought 0", "b bought 0"}));
    journal.lines.clear();
    EventManager::UpgradeBought(UpgradeType::CarSpeed);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"b bought 0", "late bought 0"}));
}

// A raise is immediate, not queued: lane hears its event while map's handler is still running,
// before the listener named after has heard of the purchase.
TEST_F(EventManagerTest, NestedRaisesRunToCompletionInsideTheHandler) {
    Listener map(journal, "map"), lane(journal, "lane"), after(journal, "after");
    map.raiseLane = true;
    const Subscription ofMap = EventManager::upgradeBought.Connect<&Listener::Bought>(&map);
    const Subscription ofAfter = EventManager::upgradeBought.Connect<&Listener::Bought>(&after);
    const Subscription ofLane = EventManager::laneBought.Connect<&Listener::Lane>(&lane);
    EventManager::UpgradeBought(UpgradeType::Lane);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"map bought 4", "lane lane", "after bought 4"}));
}

TEST_F(EventManagerTest, RecordsTravelByReference) {
    SceneData record;
    struct Keeper {
        SceneData* seen = nullptr;
        void On(SceneData& d) { seen = &d; }
    } keeper;
    const Subscription subscription = EventManager::sceneChanged.Connect<&Keeper::On>(&keeper);
    EventManager::SceneChanged(record);
    // Comparing addresses shows that the handler got the caller's own record and not a copy, so a
    // change made in a handler reaches the caller.
    EXPECT_EQ(keeper.seen, &record);
}

TEST_F(EventManagerTest, ResetEmptiesEveryEvent) {
    Listener a(journal, "a");
    const Subscription level = EventManager::levelUp.Connect<&Listener::LevelUp>(&a);
    const Subscription lane = EventManager::laneBought.Connect<&Listener::Lane>(&a);
    // Both holders are still alive here: the reset empties the events beneath them, and their
    // later destruction must find nothing left to end.
    ResetGameStatics();
    EventManager::LevelUp();
    EventManager::LaneBought();
    EXPECT_TRUE(journal.lines.empty());
}

TEST_F(EventManagerTest, AScopedSubscriptionEndsWhenResetOrDestroyedAndOnlyItsOwnEntry) {
    Listener a(journal, "a"), b(journal, "b");
    Subscription first = EventManager::levelUp.Connect<&Listener::LevelUp>(&a);
    {
        // Three raises follow: a, b, a with all three entries; a, b once second has ended; and a
        // alone after the block has ended inner.
        Subscription inner = EventManager::levelUp.Connect<&Listener::LevelUp>(&b);
        Subscription second = EventManager::levelUp.Connect<&Listener::LevelUp>(&a);
        EventManager::LevelUp();
        second.Reset();
        EXPECT_FALSE(second.Connected());
        EventManager::LevelUp();
    }
    EventManager::LevelUp();
    // The first of two subscriptions of the same pair stays where it was: ahead of b.
    EXPECT_EQ(journal.lines,
              (std::vector<std::string>{"a level", "b level", "a level", "a level", "b level", "a level"}));
    // Moving hands the entry over: first lets go of it, and the count stays 1 because no entry was
    // added or ended.
    Subscription moved = std::move(first);
    EXPECT_FALSE(first.Connected());
    EXPECT_EQ(EventManager::levelUp.Count(), 1u);
    moved = Subscription();
    EXPECT_EQ(EventManager::SubscriptionCount(), 0u);
}

// Many subscriptions coming and going, as the cars of a busy map do, half of them handed from
// one holder to another on the way: the order, the count and each ending stay exact however the
// ended entries are tidied away.
TEST_F(EventManagerTest, SubscriptionsComingAndGoingKeepTheirOrderAndCount) {
    std::vector<std::unique_ptr<Listener>> listeners;
    for (int i = 0; i < 40; ++i) listeners.push_back(std::make_unique<Listener>(journal, std::to_string(i)));
    std::vector<Subscription> scoped(40);
    std::vector<int> expected;  // who is subscribed, in order
    for (int round = 0; round < 6; ++round) {
        for (int i = 0; i < 40; ++i) {
            // Each listener leaves in every third round and rejoins at the end in the next. In
            // round 0 the leavers (0, 3, 6 and so on) were never subscribed, so resetting a holder
            // must also cope with nothing to end. That leaves 26 of the 40 subscribed in round 0
            // and 27 in round 1.
            if ((i + round) % 3 == 0) {
                std::erase(expected, i);
                if (i % 2 == 0) {
                    scoped[i].Reset();
                } else {
                    Subscription leaving = std::move(scoped[i]);  // ends as it goes out of scope
                }
            } else if (std::find(expected.begin(), expected.end(), i) == expected.end()) {
                expected.push_back(i);
                Subscription made = EventManager::levelUp.Connect<&Listener::LevelUp>(listeners[i].get());
                if (i % 2 == 0) {
                    scoped[i] = std::move(made);
                } else {
                    // Odd ones pass through one more holder, so that both move construction and
                    // move assignment are exercised.
                    Subscription handed(std::move(made));
                    scoped[i] = std::move(handed);
                }
            }
        }
        journal.lines.clear();
        EventManager::LevelUp();
        std::vector<std::string> wanted;
        for (int i : expected) wanted.push_back(std::to_string(i) + " level");
        EXPECT_EQ(journal.lines, wanted) << "round " << round;
        EXPECT_EQ(EventManager::levelUp.Count(), expected.size());
    }
    scoped.clear();
    EXPECT_EQ(EventManager::levelUp.Count(), 0u);
}

// Cars leave and come back all the time: the oldest subscription ends and a new one joins at the
// end, round after round, while the ended ones are dropped along the way.
TEST_F(EventManagerTest, AListThatKeepsChurningKeepsItsOrder) {
    constexpr int kLive = 90;  // the list fills up before half of it has ended
    // Listeners are held by pointer because this vector grows while the bus keeps their addresses;
    // storing them by value would move them.
    std::vector<std::unique_ptr<Listener>> listeners;
    std::deque<std::pair<int, Subscription>> live;
    for (int round = 0; round < 700; ++round) {
        // Dropping before joining keeps the list at 90 or fewer. Round 90 is the first to end one,
        // so the check in round 99 expects 10 to 99.
        if (live.size() == kLive) live.pop_front();  // ends that subscription
        listeners.push_back(std::make_unique<Listener>(journal, std::to_string(round)));
        live.emplace_back(round, EventManager::levelUp.Connect<&Listener::LevelUp>(listeners.back().get()));
        if (round % 50 != 49) continue;
        journal.lines.clear();
        EventManager::LevelUp();
        std::vector<std::string> wanted;
        for (const auto& [who, subscription] : live) wanted.push_back(std::to_string(who) + " level");
        ASSERT_EQ(journal.lines, wanted) << "round " << round;
        EXPECT_EQ(EventManager::levelUp.Count(), live.size());
    }
    live.clear();
    EXPECT_EQ(EventManager::levelUp.Count(), 0u);
}

TEST_F(EventManagerTest, AScopedSubscriptionEndingInsideARaiseChangesOnlyLaterRaises) {
    struct Once {
        Journal* journal;
        Subscription self;
        void On() {
            journal->lines.push_back("once");
            // Ends the very entry through which this handler is being called; the raise must still
            // go on to the next listener.
            self.Reset();
        }
    } once{&journal, {}};
    Listener after(journal, "after");
    once.self = EventManager::levelUp.Connect<&Once::On>(&once);
    Subscription tail = EventManager::levelUp.Connect<&Listener::LevelUp>(&after);
    EventManager::LevelUp();
    EventManager::LevelUp();
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"once", "after level", "after level"}));
}

TEST_F(EventManagerTest, ASubscriptionOutlivingABusResetEndsNothingOfTheNextGame) {
    Listener a(journal, "a"), b(journal, "b");
    Subscription stale = EventManager::levelUp.Connect<&Listener::LevelUp>(&a);
    ResetGameStatics();
    Subscription fresh = EventManager::levelUp.Connect<&Listener::LevelUp>(&b);
    // The entry behind stale went with the reset. Ending it now must leave b's entry alone, even
    // though b's is the first in the refilled list just as a's was before.
    stale.Reset();
    EventManager::LevelUp();
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"b level"}));
}

}  // namespace
}  // namespace tk
