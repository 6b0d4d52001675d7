#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/Invoker.h"
#include "engine/World.h"

namespace tk {
namespace {

// What the invoker must do, written plainly: every frame looks at every pending call, takes the
// due ones out and runs them sorted by due time, then by scheduling.
class ScanInvoker {
  public:
    explicit ScanInvoker(const Time& time) : time_(time) {}

    void Schedule(const Component* owner, std::function<void()> call, float delay) {
        ScheduleAt(owner, std::move(call), time_.time + delay);
    }
    void ScheduleAt(const Component* owner, std::function<void()> call, double due) {
        pending_.push_back(Pending{due, nextOrder_++, owner, std::move(call)});
    }
    void CancelAll(const Component* owner) {
        std::erase_if(pending_, [owner](const Pending& p) { return p.owner == owner; });
        for (Pending& p : ready_)
            if (p.owner == owner) p.call = nullptr;
    }
    std::size_t PendingCount(const Component* owner) const {
        return static_cast<std::size_t>(std::count_if(
            pending_.begin(), pending_.end(), [owner](const Pending& p) { return p.owner == owner; }));
    }
    void RunDue() {
        const double now = time_.time;
        ready_.clear();
        std::vector<Pending> kept;
        for (Pending& p : pending_) (p.due <= now ? ready_ : kept).push_back(std::move(p));
        pending_ = std::move(kept);
        std::sort(ready_.begin(), ready_.end(), [](const Pending& a, const Pending& b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        for (std::size_t i = 0; i < ready_.size(); ++i) {
            auto call = std::move(ready_[i].call);
            if (call) call();
        }
        ready_.clear();
    }

  private:
    struct Pending {
        double due;
        uint64_t order;
        const Component* owner;
        std::function<void()> call;
    };
    const Time& time_;
    std::vector<Pending> pending_;
    std::vector<Pending> ready_;
    uint64_t nextOrder_ = 0;
};

// Only a key to the invoker, which never calls its owners.
class Owner : public Component {};

constexpr double kNever = std::numeric_limits<double>::quiet_NaN();
// Few distinct delays, so that many calls fall due in the same frame and at the same time.
constexpr double kDelays[] = {0.0, 0.05, 0.1, 0.1, 0.3, -0.1, kNever, 1.0, 0.0, 0.1};
constexpr double kFrames[] = {0.1, 0.05, 0.0, 1.0 / 60.0, 0.1, 0.25};

// A long, seeded run of scheduling, cancelling and calls that schedule and cancel in their turn;
// the journal holds every call in the order it ran, with its frame, and each frame's pending counts.
template <class Inv>
std::vector<std::string> ScheduleAndRun(const std::vector<const Component*>& owners) {
    Time time;
    Inv invoker(time);
    std::vector<std::string> journal;
    uint64_t state = 0x9e3779b97f4a7c15ull;
    const auto next = [&state](uint64_t n) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return (state >> 33) % n;
    };
    int tags = 0;
    std::function<void(int)> schedule = [&](int depth) {
        const int tag = tags++;
        const Component* owner = owners[next(owners.size())];
        const double delay = kDelays[next(std::size(kDelays))];
        auto call = [&, tag, depth] {
            journal.push_back(std::to_string(time.frameCount) + ":" + std::to_string(tag));
            // What a call does in its turn follows from its tag, the same in both runs.
            if (depth < 2 && tag % 3 == 0) schedule(depth + 1);
            if (tag % 7 == 0) invoker.CancelAll(owners[static_cast<std::size_t>(tag) % owners.size()]);
        };
        if (next(2) == 0)
            invoker.Schedule(owner, call, static_cast<float>(delay));
        else
            invoker.ScheduleAt(owner, call, time.time + delay);
    };
    for (int frame = 0; frame < 600; ++frame) {
        const double dt = kFrames[next(std::size(kFrames))];
        time.time += dt;
        ++time.frameCount;
        for (uint64_t n = next(4); n > 0; --n) schedule(0);
        if (next(10) == 0) invoker.CancelAll(owners[next(owners.size())]);
        invoker.RunDue();
        std::string counts = "pending";
        for (const Component* o : owners) counts += " " + std::to_string(invoker.PendingCount(o));
        journal.push_back(counts);
    }
    return journal;
}

TEST(InvokerTest, RunsTheSameCallsInTheSameOrderAsAScanOfEveryPendingCall) {
    World world;
    std::vector<const Component*> owners;
    for (int i = 0; i < 4; ++i) owners.push_back(world.CreateObject("owner")->AddComponent<Owner>());
    const std::vector<std::string> want = ScheduleAndRun<ScanInvoker>(owners);
    const std::vector<std::string> got = ScheduleAndRun<Invoker>(owners);
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i], want[i]) << "entry " << i;
    // The run has something to compare: calls ran, and some frames ran several.
    EXPECT_GT(std::count_if(want.begin(), want.end(), [](const std::string& s) { return s[0] != 'p'; }), 300);
}

// The edges, each on a fresh invoker: ties, a due time that is not a number, a batch that cancels
// a call of its own and a call scheduled for the very frame by a call.
struct EdgeCase {
    const char* what;
    std::function<void(Invoker&, std::vector<int>&, const Component*, const Component*)> setUp;
    std::vector<int> firstFrame;
    std::vector<int> secondFrame;
    std::size_t pendingOfA;  // after the second frame
};

TEST(InvokerTest, TiesCancelsAndDueTimesThatAreNotNumbers) {
    World world;
    const Component* a = world.CreateObject("a")->AddComponent<Owner>();
    const Component* b = world.CreateObject("b")->AddComponent<Owner>();
    const std::vector<EdgeCase> cases = {
        {"equal due times run in the order they were scheduled",
         [](Invoker& inv, std::vector<int>& out, const Component* a, const Component* b) {
             for (int i = 0; i < 5; ++i)
                 inv.ScheduleAt(
                     i % 2 ? a : b, [&out, i] { out.push_back(i); }, 0.5);
         },
         {0, 1, 2, 3, 4},
         {},
         0},
        {"an earlier due time runs first, whenever it was scheduled",
         [](Invoker& inv, std::vector<int>& out, const Component* a, const Component*) {
             inv.ScheduleAt(
                 a, [&out] { out.push_back(2); }, 0.9);
             inv.ScheduleAt(
                 a, [&out] { out.push_back(1); }, 0.2);
             inv.ScheduleAt(
                 a, [&out] { out.push_back(3); }, 1.5);
         },
         {1, 2},
         {3},
         0},
        {"a due time that is not a number never comes and stays pending",
         [](Invoker& inv, std::vector<int>& out, const Component* a, const Component*) {
             inv.ScheduleAt(
                 a, [&out] { out.push_back(9); }, kNever);
             inv.ScheduleAt(
                 a, [&out] { out.push_back(1); }, 0.5);
             inv.ScheduleAt(
                 a, [&out] { out.push_back(8); }, kNever);
         },
         {1},
         {},
         2},
        {"a call cancels a later call of its own batch",
         [](Invoker& inv, std::vector<int>& out, const Component* a, const Component* b) {
             inv.ScheduleAt(
                 b, [&inv, &out, a] { out.push_back(1), inv.CancelAll(a); }, 0.1);
             inv.ScheduleAt(
                 a, [&out] { out.push_back(2); }, 0.2);
             inv.ScheduleAt(
                 b, [&out] { out.push_back(3); }, 0.3);
             inv.ScheduleAt(
                 a, [&out] { out.push_back(4); }, 1.5);
         },
         {1, 3},
         {},
         0},
        {"a call scheduled by a call for a time already past waits for the next frame",
         [](Invoker& inv, std::vector<int>& out, const Component* a, const Component*) {
             inv.ScheduleAt(
                 a,
                 [&inv, &out, a] {
                     out.push_back(1), inv.ScheduleAt(
                                           a, [&out] { out.push_back(2); }, 0.0);
                 },
                 0.1);
         },
         {1},
         {2},
         0},
        {"cancelling the next call leaves the later ones on time",
         [](Invoker& inv, std::vector<int>& out, const Component* a, const Component* b) {
             inv.ScheduleAt(
                 a, [&out] { out.push_back(9); }, 0.1);
             inv.ScheduleAt(
                 b, [&out] { out.push_back(1); }, 1.2);
             inv.CancelAll(a);
         },
         {},
         {1},
         0},
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.what);
        Time time;
        Invoker invoker(time);
        std::vector<int> out;
        c.setUp(invoker, out, a, b);
        time.time = 1.0;
        invoker.RunDue();
        EXPECT_EQ(out, c.firstFrame);
        out.clear();
        time.time = 2.0;
        invoker.RunDue();
        EXPECT_EQ(out, c.secondFrame);
        EXPECT_EQ(invoker.PendingCount(a), c.pendingOfA);
    }
}

}  // namespace
}  // namespace tk
