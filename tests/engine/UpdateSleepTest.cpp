#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/World.h"

namespace tk {
namespace {

// Writes its name into a shared journal at every Update and then runs what the case asks of it.
class Sleeper : public Component {
  public:
    Sleeper(std::string& journal, char id) : journal_(journal), id_(id) {}
    void Update() override {
        journal_ += id_;
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override {
        journal_ += static_cast<char>(id_ - 'A' + 'a');
        if (onLateUpdate) onLateUpdate();
    }
    std::function<void()> onUpdate;
    std::function<void()> onLateUpdate;

  private:
    std::string& journal_;
    char id_;
};

// Four components A..D in this order, each on an object of its own; one frame's Update
// letters are upper case, its LateUpdate letters lower case.
class UpdateSleepTest : public ::testing::Test {
  protected:
    World world;
    std::string journal;
    std::vector<Sleeper*> s;

    void SetUp() override {
        for (char id : std::string("ABCD"))
            s.push_back(world.CreateObject(std::string(1, id))->AddComponent<Sleeper>(journal, id));
        world.Step(0.1f);  // Start
        journal.clear();
    }
    std::string Frame() {
        journal.clear();
        world.Step(0.1f);
        return journal;
    }
};

TEST_F(UpdateSleepTest, ASleeperMissesOnlyItsUpdatesAndComesBackToItsOwnPlace) {
    s[1]->SetReceivesUpdates(false);
    EXPECT_FALSE(s[1]->receivesUpdates());
    EXPECT_EQ(Frame(), "ACDabcd") << "its LateUpdate goes on";
    EXPECT_EQ(Frame(), "ACDabcd");
    s[1]->SetReceivesUpdates(true);
    s[1]->SetReceivesUpdates(true);  // twice changes nothing
    EXPECT_EQ(Frame(), "ABCDabcd") << "back between A and C, not at the end";
}

// What one component does to another inside its Update, and the frame that follows.
struct InLoopCase {
    const char* what;
    int actor;                      // whose Update acts
    std::vector<int> asleepBefore;  // put to sleep before the frame
    std::function<void(std::vector<Sleeper*>&)> act;
    const char* sameFrame;
    const char* nextFrame;
};

TEST_F(UpdateSleepTest, LeavingOrComingBackDuringTheLoopSkipsAndRepeatsNoOne) {
    const std::vector<InLoopCase> cases = {
        {"sleeps in its own Update",
         1,
         {},
         [](auto& v) { v[1]->SetReceivesUpdates(false); },
         "ABCDabcd",
         "ACDabcd"},
        {"puts one ahead to sleep",
         0,
         {},
         [](auto& v) { v[2]->SetReceivesUpdates(false); },
         "ABDabcd",
         "ABDabcd"},
        {"puts one behind to sleep",
         2,
         {},
         [](auto& v) { v[0]->SetReceivesUpdates(false); },
         "ABCDabcd",
         "BCDabcd"},
        {"wakes one ahead", 0, {2}, [](auto& v) { v[2]->SetReceivesUpdates(true); }, "ABCDabcd", "ABCDabcd"},
        {"wakes one behind", 2, {0}, [](auto& v) { v[0]->SetReceivesUpdates(true); }, "BCDabcd", "ABCDabcd"},
        {"puts one ahead to sleep and wakes it",
         0,
         {},
         [](auto& v) {
             v[2]->SetReceivesUpdates(false);
             v[2]->SetReceivesUpdates(true);
         },
         "ABCDabcd",
         "ABCDabcd"},
        {"sleeps and wakes everyone, itself too",
         1,
         {},
         [](auto& v) {
             for (Sleeper* x : v) x->SetReceivesUpdates(false);
             for (Sleeper* x : v) x->SetReceivesUpdates(true);
         },
         "ABCDabcd",
         "ABCDabcd"},
        {"disables one ahead and enables it again",
         0,
         {},
         [](auto& v) {
             v[2]->SetEnabled(false);
             v[2]->SetEnabled(true);
         },
         "ABCDabcd",
         "ABCDabcd"},
        {"disables one ahead",
         0,
         {},
         [](auto& v) { v[2]->gameObject().SetActive(false); },
         "ABDabd",
         "ABDabd"},
        {"puts the last to sleep",
         0,
         {},
         [](auto& v) { v[3]->SetReceivesUpdates(false); },
         "ABCabcd",
         "ABCabcd"},
    };
    for (const InLoopCase& c : cases) {
        SCOPED_TRACE(c.what);
        for (Sleeper* x : s) {
            x->gameObject().SetActive(true);
            x->SetReceivesUpdates(true);
            x->onUpdate = nullptr;
        }
        for (int i : c.asleepBefore) s[static_cast<std::size_t>(i)]->SetReceivesUpdates(false);
        bool done = false;
        s[static_cast<std::size_t>(c.actor)]->onUpdate = [&] {
            if (done) return;
            done = true;
            c.act(s);
        };
        EXPECT_EQ(Frame(), c.sameFrame);
        EXPECT_EQ(Frame(), c.nextFrame);
    }
}

// What one component does to another inside its LateUpdate: the late phase, too, reads each
// component's state when it reaches its place.
struct InLateCase {
    const char* what;
    int actor;                        // whose LateUpdate acts
    std::vector<int> disabledBefore;  // switched off before the frame
    std::function<void(std::vector<Sleeper*>&)> act;
    const char* sameFrame;
    const char* nextFrame;
};

TEST_F(UpdateSleepTest, TheLatePhaseSkipsAndRepeatsNoOneWhenStatesChangeInIt) {
    const std::vector<InLateCase> cases = {
        {"disables one ahead", 0, {}, [](auto& v) { v[2]->SetEnabled(false); }, "ABCDabd", "ABDabd"},
        {"disables one behind", 2, {}, [](auto& v) { v[0]->SetEnabled(false); }, "ABCDabcd", "BCDbcd"},
        {"enables one ahead", 0, {2}, [](auto& v) { v[2]->SetEnabled(true); }, "ABDabcd", "ABCDabcd"},
        {"enables one behind", 2, {0}, [](auto& v) { v[0]->SetEnabled(true); }, "BCDbcd", "ABCDabcd"},
        {"deactivates its own object",
         1,
         {},
         [](auto& v) { v[1]->gameObject().SetActive(false); },
         "ABCDabcd",
         "ACDacd"},
        {"disables one ahead and enables it again",
         0,
         {},
         [](auto& v) {
             v[2]->SetEnabled(false);
             v[2]->SetEnabled(true);
         },
         "ABCDabcd",
         "ABCDabcd"},
        {"puts one ahead to sleep, which leaves its LateUpdate alone",
         0,
         {},
         [](auto& v) { v[2]->SetReceivesUpdates(false); },
         "ABCDabcd",
         "ABDabcd"},
    };
    for (const InLateCase& c : cases) {
        SCOPED_TRACE(c.what);
        for (Sleeper* x : s) {
            x->gameObject().SetActive(true);
            x->SetEnabled(true);
            x->SetReceivesUpdates(true);
            x->onLateUpdate = nullptr;
        }
        for (int i : c.disabledBefore) s[static_cast<std::size_t>(i)]->SetEnabled(false);
        bool done = false;
        s[static_cast<std::size_t>(c.actor)]->onLateUpdate = [&] {
            if (done) return;
            done = true;
            c.act(s);
        };
        EXPECT_EQ(Frame(), c.sameFrame);
        EXPECT_EQ(Frame(), c.nextFrame);
    }
}

TEST_F(UpdateSleepTest, AComponentAddedInTheLatePhaseJoinsBothPhasesFromTheNextFrame) {
    s[3]->onLateUpdate = [this] {
        s[3]->onLateUpdate = nullptr;
        s.push_back(world.CreateObject("E")->AddComponent<Sleeper>(journal, 'E'));
    };
    EXPECT_EQ(Frame(), "ABCDabcd");
    EXPECT_EQ(Frame(), "ABCDEabcde");
}

TEST_F(UpdateSleepTest, SleepAndTheEnabledStateAreIndependent) {
    // Woken while disabled: still no Update until enabled again.
    s[0]->SetReceivesUpdates(false);
    s[0]->SetEnabled(false);
    s[0]->SetReceivesUpdates(true);
    EXPECT_EQ(Frame(), "BCDbcd");
    // Enabled while asleep: still no Update until woken.
    s[0]->SetReceivesUpdates(false);
    s[0]->SetEnabled(true);
    EXPECT_EQ(Frame(), "BCDabcd");
    s[0]->gameObject().SetActive(false);
    s[0]->gameObject().SetActive(true);
    EXPECT_EQ(Frame(), "BCDabcd") << "re-activating its object does not wake it";
    s[0]->SetReceivesUpdates(true);
    EXPECT_EQ(Frame(), "ABCDabcd");
}

TEST_F(UpdateSleepTest, AComponentAddedDuringTheLoopJoinsNextFrameBehindTheSleepers) {
    s[3]->SetReceivesUpdates(false);
    Sleeper* late = nullptr;
    s[0]->onUpdate = [&] {
        if (late) return;
        late = world.CreateObject("E")->AddComponent<Sleeper>(journal, 'E');
        late->SetReceivesUpdates(false);  // asleep from the start, then woken at once
        late->SetReceivesUpdates(true);
    };
    EXPECT_EQ(Frame(), "ABCabcd");
    EXPECT_EQ(Frame(), "ABCEabcde");
    s[3]->SetReceivesUpdates(true);
    EXPECT_EQ(Frame(), "ABCDEabcde");
}

// The phase-start call runs after the Starts and before any Update; UpdatePending tells, from
// inside the phase, whose places are still ahead.
TEST_F(UpdateSleepTest, ThePhaseStartsBeforeAnyUpdateAndTellsWhoseUpdateIsStillToCome) {
    std::string pending;
    const auto ahead = [&] {
        pending += '|';
        for (Sleeper* x : s)
            if (world.UpdatePending(*x)) pending += x->gameObject().name;
    };
    world.AddUpdatePhaseStart([&] {
        journal += '^';
        ahead();
    });
    s[1]->onUpdate = ahead;
    s[2]->SetReceivesUpdates(false);  // asleep, its place still counts
    EXPECT_FALSE(world.InUpdatePhase());
    EXPECT_EQ(Frame(), "^ABDabcd");
    EXPECT_EQ(pending, "|ABCD|CD");
    pending.clear();
    ahead();
    EXPECT_EQ(pending, "|") << "outside the phase, nobody's Update is pending";
}

// A component without an Update of its own holds no place: setting it is harmless.
class Still : public Component {};

TEST_F(UpdateSleepTest, AComponentWithoutUpdateMaySleepHarmlessly) {
    Still* still = world.CreateObject("still")->AddComponent<Still>();
    still->SetReceivesUpdates(false);
    EXPECT_EQ(Frame(), "ABCDabcd");
    still->SetReceivesUpdates(true);
    EXPECT_EQ(Frame(), "ABCDabcd");
}

}  // namespace
}  // namespace tk
