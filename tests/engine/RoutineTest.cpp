#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/World.h"

namespace tk {
namespace {

// A component whose routines write what they do into a journal.
class Runner : public Component {
  public:
    std::vector<std::string> journal;

    Routine Ticker(std::string id, float seconds) {
        journal.push_back(id + " begins");
        for (int i = 0; i < 3; ++i) {
            co_await WaitForSeconds{seconds};
            journal.push_back(id + " " + std::to_string(i));
        }
    }
    Routine RealTicker(float seconds) {
        co_await WaitForSecondsRealtime{seconds};
        journal.push_back("real");
    }
    Routine Frames() {
        for (;;) {
            journal.push_back("frame " + std::to_string(world().time.frameCount));
            co_await NextFrame{};
        }
    }
    Routine LateStep() {
        co_await EndOfFrame{};
        journal.push_back("end of frame");
    }
    // Sleeps while `gate` is shut, as a lane's spawning sleeps while its road is full.
    bool gate = false;
    Routine Sleeper(std::string id) {
        while (!gate) co_await WaitForWake{};
        journal.push_back(id + " at frame " + std::to_string(world().time.frameCount));
    }
    void Update() override { journal.push_back("update"); }
    void LateUpdate() override { journal.push_back("late"); }
};

class RoutineTest : public ::testing::Test {
  protected:
    World world;
    GameObject* object = world.CreateObject("runner");
    Runner* runner = object->AddComponent<Runner>();

    void Steps(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) world.Step(dt);
    }
};

TEST_F(RoutineTest, TheFirstStepRunsInsideStartAndTheRestOnGameTime) {
    runner->StartCoroutine(runner->Ticker("a", 0.25f));
    EXPECT_EQ(runner->journal, (std::vector<std::string>{"a begins"}));
    runner->journal.clear();
    Steps(3);  // t = 0.3: the first wait of 0.25 s is over
    std::erase(runner->journal, std::string("update"));
    std::erase(runner->journal, std::string("late"));
    EXPECT_EQ(runner->journal, (std::vector<std::string>{"a 0"}));
}

TEST_F(RoutineTest, DeactivatingTheOwnersObjectStopsItsRoutinesForGood) {
    auto handle = runner->StartCoroutine(runner->Ticker("a", 0.1f));
    EXPECT_TRUE(world.routines().IsRunning(handle.id));
    object->SetActive(false);
    EXPECT_FALSE(world.routines().IsRunning(handle.id));
    object->SetActive(true);
    runner->journal.clear();
    Steps(10);
    EXPECT_EQ(std::count(runner->journal.begin(), runner->journal.end(), "a 0"), 0);
    // An inactive object cannot start one at all.
    object->SetActive(false);
    EXPECT_FALSE(runner->StartCoroutine(runner->Ticker("b", 0.1f)));
}

TEST_F(RoutineTest, ADeactivatedParentStopsTheRoutinesOfItsChildren) {
    GameObject* parent = world.CreateObject("parent");
    GameObject* child = world.CreateObject("child", parent);
    auto* inner = child->AddComponent<Runner>();
    auto handle = inner->StartCoroutine(inner->Frames());
    parent->SetActive(false);
    EXPECT_FALSE(world.routines().IsRunning(handle.id));
}

TEST_F(RoutineTest, RealTimeWaitsIgnoreTheTimeScaleAndGameTimeWaitsFollowIt) {
    world.time.timeScale = 0.0f;
    runner->StartCoroutine(runner->RealTicker(0.5f));
    runner->StartCoroutine(runner->Ticker("game", 0.5f));
    Steps(6);
    EXPECT_NE(std::find(runner->journal.begin(), runner->journal.end(), "real"), runner->journal.end());
    EXPECT_EQ(std::find(runner->journal.begin(), runner->journal.end(), "game 0"), runner->journal.end());
    world.time.timeScale = 1.0f;
    Steps(6);
    EXPECT_NE(std::find(runner->journal.begin(), runner->journal.end(), "game 0"), runner->journal.end());
}

TEST_F(RoutineTest, TheFrameRunsUpdateThenRoutinesThenLateUpdateThenEndOfFrame) {
    world.Step(0.1f);  // Start has run
    runner->StartCoroutine(runner->Frames());
    runner->StartCoroutine(runner->LateStep());
    runner->journal.clear();
    world.Step(0.1f);
    EXPECT_EQ(runner->journal, (std::vector<std::string>{"update", "frame 2", "late", "end of frame"}));
}

TEST_F(RoutineTest, ARoutineStoppedFromItsOwnerKeepsNoFrameAlive) {
    auto handle = runner->StartCoroutine(runner->Frames());
    runner->StopCoroutine(handle);
    EXPECT_FALSE(handle);
    EXPECT_EQ(world.routines().Count(), 0u);
    runner->StartCoroutine(runner->Frames());
    runner->StartCoroutine(runner->Ticker("t", 1));
    runner->StopAllCoroutines();
    EXPECT_EQ(world.routines().Count(), 0u);
}

// A parked routine is never resumed until woken; woken in the Update phase it resumes in the
// same frame's routine phase, in its place among the others; woken in the frame it parked, the
// next frame, as a NextFrame wait would. A wake of a routine that is not parked changes nothing.
TEST_F(RoutineTest, AParkedRoutineResumesWhereAFrameWaitWouldOnceWoken) {
    world.Step(0.1f);  // Start has run
    auto sleeper = runner->StartCoroutine(runner->Sleeper("sleeper"));
    runner->StartCoroutine(runner->Frames());
    Steps(5);
    std::erase(runner->journal, std::string("update"));
    std::erase(runner->journal, std::string("late"));
    EXPECT_EQ(std::count(runner->journal.begin(), runner->journal.end(), "sleeper at frame 6"), 0);
    EXPECT_TRUE(world.routines().IsRunning(sleeper.id));

    // Woken without the gate open: it looks, and parks again.
    world.routines().Wake(sleeper.id);
    Steps(1);
    EXPECT_TRUE(world.routines().IsRunning(sleeper.id));

    // Woken from an Update, as the lane does when a car parks.
    class Waker : public Component {
      public:
        Runner* runner = nullptr;
        uint64_t id = 0;
        void Update() override {
            if (world().time.frameCount != 9) return;
            runner->gate = true;
            world().routines().Wake(id);
        }
    };
    auto* waker = object->AddComponent<Waker>();
    waker->runner = runner;
    waker->id = sleeper.id;
    runner->journal.clear();
    Steps(2);  // frame 8: Start of the waker; frame 9: the wake
    std::erase(runner->journal, std::string("update"));
    std::erase(runner->journal, std::string("late"));
    EXPECT_EQ(runner->journal, (std::vector<std::string>{"frame 8", "sleeper at frame 9", "frame 9"}));
    EXPECT_FALSE(world.routines().IsRunning(sleeper.id));

    // Woken in the frame it parked in: it waits for the next one.
    runner->gate = false;
    auto late = runner->StartCoroutine(runner->Sleeper("late"));
    runner->gate = true;
    world.routines().Wake(late.id);
    world.routines().ResumeWaiting();  // the routine phase of the frame it parked in, once more
    EXPECT_TRUE(world.routines().IsRunning(late.id));
    runner->journal.clear();
    world.Step(0.1f);
    EXPECT_NE(std::find(runner->journal.begin(), runner->journal.end(), "late at frame 10"),
              runner->journal.end());

    // A routine that is not parked is not hurried by a wake.
    auto ticker = runner->StartCoroutine(runner->Ticker("t", 1.0f));
    world.routines().Wake(ticker.id);
    runner->journal.clear();
    Steps(2);
    EXPECT_EQ(std::count(runner->journal.begin(), runner->journal.end(), "t 0"), 0);
}

// Scheduled calls run after the routines of their frame, in due order, and can be cancelled.
TEST_F(RoutineTest, ScheduledCallsRunWhenDueAndCancelTogether) {
    std::vector<int> calls;
    runner->Invoke([&] { calls.push_back(2); }, 0.25f);
    runner->Invoke([&] { calls.push_back(1); }, 0.15f);
    Steps(2);
    EXPECT_EQ(calls, (std::vector<int>{1}));
    Steps(1);
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    runner->Invoke([&] { calls.push_back(3); }, 0.1f);
    runner->CancelInvoke();
    Steps(3);
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
}

// The frames do not look through the pending calls before the first of them is due; a call
// scheduled by a call, sooner than those still pending, and one scheduled after the earliest was
// cancelled, run when they are due all the same.
TEST_F(RoutineTest, ACallScheduledByACallOrAfterACancelRunsWhenDue) {
    std::vector<std::string> calls;
    GameObject* other = world.CreateObject("other");
    Runner* late = other->AddComponent<Runner>();
    late->Invoke([&] { calls.push_back("late"); }, 0.95f);
    runner->Invoke(
        [&] {
            calls.push_back("first");
            runner->Invoke([&] { calls.push_back("second"); }, 0.1f);
        },
        0.15f);
    Steps(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    Steps(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"})) << "not held back to the late call";

    runner->Invoke([&] { calls.push_back("cancelled"); }, 0.05f);
    runner->CancelInvoke();
    runner->Invoke([&] { calls.push_back("third"); }, 0.25f);
    Steps(2);
    EXPECT_EQ(calls.back(), "second");
    Steps(1);
    EXPECT_EQ(calls.back(), "third");
    Steps(4);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "third", "late"}));
}

TEST_F(RoutineTest, ScheduledCallsOutliveTheDeactivationOfTheirObject) {
    bool ran = false;
    runner->Invoke([&] { ran = true; }, 0.1f);
    object->SetActive(false);
    Steps(2);
    EXPECT_TRUE(ran);
}

TEST(RandomTest, SeededDrawsRepeatAndStayInTheirRanges) {
    Random a(42), b(42);
    bool sawTop = false;
    for (int i = 0; i < 2000; ++i) {
        const float f = a.Range(0.1f, 2.0f);
        EXPECT_EQ(f, b.Range(0.1f, 2.0f));
        EXPECT_GE(f, 0.1f);
        EXPECT_LE(f, 2.0f);
        const int n = a.Range(8, 11);
        EXPECT_EQ(n, b.Range(8, 11));
        EXPECT_GE(n, 8);
        EXPECT_LT(n, 11);
        sawTop = sawTop || n == 10;
    }
    EXPECT_TRUE(sawTop);
    EXPECT_EQ(a.Range(5, 5), 5);
    // Swapped bounds draw between them too.
    const float swapped = a.Range(1.0f, 0.1f);
    EXPECT_GE(swapped, 0.1f);
    EXPECT_LE(swapped, 1.0f);
}

}  // namespace
}  // namespace tk
