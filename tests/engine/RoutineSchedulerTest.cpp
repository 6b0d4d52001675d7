/*
 * Checks the routine scheduler by playing the same pseudo-random plan through a real World and
 * through a simple model, each writing a journal of every phase, step and live count. MakePlan
 * builds the scripts and the frames from a seed, RealSide runs them as coroutines, and ModelSide
 * scans a list of entries in each phase. The journals must agree line by line, so both what runs
 * and its order are compared. The model also counts how often difficult cases came up, and the
 * test fails if one did not.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/World.h"

namespace tk {
namespace {

// Scripted routines: each step does one thing to the routines (or nothing), then waits. The same
// scripts run as real routines in a world and through a plain model of the scheduler, which looks
// at every routine in every phase, as the scheduler once did; both write what runs when.
enum class Act { None, Start, Stop, StopSelf, Wake, StopOwner };
enum class Wait { NextFrame, Seconds, Realtime, EndOfFrame, Wake, Finish };

// The target is a raw number below 1000. Each act reduces it modulo the size of the list it picks
// from at that moment, so a plan can be made without knowing how many routines will exist.
struct ScriptStep {
    Act act;
    uint32_t target;  // picks the script or owner to start, or the routine to stop or wake
    Wait wait;
    float seconds;
};
struct Script {
    std::vector<ScriptStep> steps;
    bool loops;  // begins again after its last step instead of finishing
};
struct FramePlan {
    float dt;
    float timeScale;
    std::vector<ScriptStep> update;  // done from a component's Update (only act and target count)
    std::vector<ScriptStep> late;    // and from its LateUpdate
};

constexpr int kOwners = 3;
// Starts beyond this number are ignored on both sides. The limit also ends chains in which the
// first step of one routine starts another, whose first step starts a third.
constexpr int kMostRoutines = 400;
// A sum with NaN is NaN, and every >= against it is false, so such a wait does not run out.
constexpr float kNever = std::numeric_limits<float>::quiet_NaN();

struct Plan {
    std::vector<Script> scripts;
    std::vector<FramePlan> frames;
};

Plan MakePlan(uint64_t seed) {
    // Returns a number from 0 to n - 1. The multiplication wraps modulo 2^64, and the low bits of
    // such a sequence repeat after short periods, so only the upper 31 are used.
    const auto next = [&seed](uint32_t n) {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<uint32_t>((seed >> 33) % n);
    };
    const auto act = [&] {
        // The repeats are weights: of the 20 entries ten do nothing, four wake, three start, and
        // stopping another routine, itself or an owner has one each.
        const Act acts[] = {Act::None,  Act::None,  Act::None, Act::None,     Act::Start,
                            Act::Start, Act::Start, Act::Stop, Act::StopSelf, Act::Wake,
                            Act::Wake,  Act::Wake,  Act::Wake, Act::None,     Act::None,
                            Act::None,  Act::None,  Act::None, Act::None,     Act::StopOwner};
        return acts[next(std::size(acts))];
    };
    // Few distinct lengths, so that many waits end in the same frame; some end at once, some in the
    // past, one never.
    const float seconds[] = {0.0f, 0.05f, 0.1f, 0.1f, 0.25f, -1.0f, 0.5f, kNever};
    Plan plan;
    for (int s = 0; s < 24; ++s) {
        Script script{{}, next(2) == 0};
        const uint32_t steps = 1 + next(5);
        for (uint32_t i = 0; i < steps; ++i) {
            const Wait waits[] = {Wait::NextFrame, Wait::NextFrame, Wait::Seconds,
                                  Wait::Seconds,   Wait::Seconds,   Wait::Realtime,
                                  Wait::Wake,      Wait::Wake,      Wait::EndOfFrame};
            Wait wait = waits[next(std::size(waits))];
            // A script that does not loop must end in Finish, because the players go back to step
            // 0 after the last step.
            if (i + 1 == steps && !script.loops) wait = Wait::Finish;
            script.steps.push_back({act(), next(1000), wait, seconds[next(std::size(seconds))]});
        }
        plan.scripts.push_back(script);
    }
    const float dts[] = {1.0f / 60.0f, 1.0f / 60.0f, 0.1f, 0.05f, 0.0f, 0.3f};
    const float scales[] = {1.0f, 1.0f, 1.0f, 0.0f, 2.0f};
    for (int f = 0; f < 500; ++f) {
        FramePlan frame{dts[next(std::size(dts))], scales[next(std::size(scales))], {}, {}};
        for (uint32_t n = next(3); n > 0; --n) frame.update.push_back({act(), next(1000), Wait::Finish, 0});
        if (next(3) == 0) frame.late.push_back({act(), next(1000), Wait::Finish, 0});
        // Routines are started early on, so that the run has many at once.
        if (f < 40) frame.update.push_back({Act::Start, next(1000), Wait::Finish, 0});
        plan.frames.push_back(frame);
    }
    return plan;
}

// What both sides share: the journal, and routines known by the order they were started in.
struct Journal {
    const Plan& plan;
    std::vector<std::string> lines;
    std::vector<uint64_t> ids;  // by start order; 0 for one that finished in its first step
};

// The real scheduler, through a world and its components.
class RealSide {
  public:
    // The Driver component keeps a reference to this object, so a RealSide has to stay at one
    // address for as long as its world runs.
    explicit RealSide(Journal& journal) : j_(journal) {
        for (int i = 0; i < kOwners; ++i)
            owners_.push_back(world_.CreateObject("owner")->AddComponent<Owner>());
        world_.CreateObject("driver")->AddComponent<Driver>(*this);
    }
    void Frame(const FramePlan& frame) {
        // Set before the world steps, because the driver's Update and LateUpdate read their acts
        // through this pointer.
        plan_ = &frame;
        world_.time.timeScale = frame.timeScale;
        world_.Step(frame.dt);
        j_.lines.push_back("count " + std::to_string(world_.routines().Count()));
    }

  private:
    class Owner : public Component {};
    class Driver : public Component {
      public:
        explicit Driver(RealSide& side) : side_(side) {}
        void Update() override { side_.DoAll("update", side_.plan_->update); }
        void LateUpdate() override { side_.DoAll("late", side_.plan_->late); }

      private:
        RealSide& side_;
    };

    void DoAll(const char* phase, const std::vector<ScriptStep>& steps) {
        j_.lines.push_back(std::to_string(world_.time.frameCount) + " " + phase);
        for (const ScriptStep& s : steps) Do(s, -1);
    }
    // `self`: the routine doing it, or -1 for the driver.
    void Do(const ScriptStep& s, int self) {
        RoutineScheduler& r = world_.routines();
        // The modulo needs at least one id, so the callers check for an empty list first.
        const auto known = [this, &s] { return j_.ids[s.target % j_.ids.size()]; };
        switch (s.act) {
            case Act::Start: {
                if (j_.ids.size() >= kMostRoutines) break;
                const int n = static_cast<int>(j_.ids.size());
                // The place is reserved before the routine starts, since its first step runs
                // inside StartCoroutine and may start others. If routine 4 starts routine 5 that
                // way, slot 5 is filled first and slot 4 afterwards. Until then slot 4 holds 0, so
                // a StopSelf in the first step has no id to stop.
                j_.ids.push_back(0);
                Owner* owner = owners_[s.target % kOwners];
                j_.ids[static_cast<std::size_t>(n)] =
                    owner->StartCoroutine(Play(n, s.target % j_.plan.scripts.size())).id;
                break;
            }
            case Act::Stop:
                if (!j_.ids.empty()) r.Stop(known());
                break;
            case Act::StopSelf:
                if (self >= 0) r.Stop(j_.ids[static_cast<std::size_t>(self)]);
                break;
            case Act::Wake:
                if (!j_.ids.empty()) r.Wake(known());
                break;
            case Act::StopOwner:
                owners_[s.target % kOwners]->StopAllCoroutines();
                break;
            case Act::None:
                break;
        }
    }
    // The two numbers are copied into the coroutine's frame. The references to the script and its
    // step stay good across every suspension because the plan is not changed during a run.
    Routine Play(int n, std::size_t script) {
        const Script& sc = j_.plan.scripts[script];
        for (std::size_t i = 0;;) {
            const ScriptStep& s = sc.steps[i];
            j_.lines.push_back(std::to_string(world_.time.frameCount) + " #" + std::to_string(n) + "." +
                               std::to_string(i));
            // The act comes before the wait, so a routine can stop itself or its owner while its
            // own step is still running.
            Do(s, n);
            switch (s.wait) {
                case Wait::NextFrame:
                    co_await NextFrame{};
                    break;
                case Wait::Seconds:
                    co_await WaitForSeconds{s.seconds};
                    break;
                case Wait::Realtime:
                    co_await WaitForSecondsRealtime{s.seconds};
                    break;
                case Wait::EndOfFrame:
                    co_await EndOfFrame{};
                    break;
                case Wait::Wake:
                    co_await WaitForWake{};
                    break;
                case Wait::Finish:
                    co_return;
            }
            i = i + 1 == sc.steps.size() ? 0 : i + 1;
        }
    }

    Journal& j_;
    World world_;
    std::vector<Owner*> owners_;
    const FramePlan* plan_ = nullptr;
};

// The plain scheduler: every phase walks all routines in the order they were started.
class ModelSide {
  public:
    explicit ModelSide(Journal& journal) : j_(journal) {}

    // How often the run reached the paths that are easy to get wrong.
    int wokenAhead = 0;     // woken in the routine phase by one before it, and resumed in it
    int endedTooSoon = 0;   // a time wait over in the very frame it began
    int stoppedInStep = 0;  // stopped from inside its own step
    int endOfFrameSteps = 0;

    // Clocks move before any phase runs, and the phases follow in a fixed order: update, waiting
    // routines, late update, end of frame. With a dt of 0.3 and a scale of 0, game time stands
    // still while unscaled time gains 0.3.
    void Frame(const FramePlan& frame) {
        time_.timeScale = frame.timeScale;
        time_.unscaledDeltaTime = frame.dt;
        time_.deltaTime = frame.dt * time_.timeScale;
        time_.unscaledTime += frame.dt;
        time_.time += time_.deltaTime;
        ++time_.frameCount;
        DoAll("update", frame.update);
        ResumeWaiting();
        DoAll("late", frame.late);
        ResumeEndOfFrame();
        std::size_t live = 0;
        for (const Entry& e : entries_) live += e.alive && !e.stopRequested;
        j_.lines.push_back("count " + std::to_string(live));
    }

  private:
    struct Entry {
        uint64_t id;
        int n;
        std::size_t script, step;
        uint32_t owner;
        bool alive = true, running = false, stopRequested = false;
        WaitKind kind = WaitKind::None;
        int64_t waitFrame = 0;
        double waitUntil = 0;
    };

    void DoAll(const char* phase, const std::vector<ScriptStep>& steps) {
        j_.lines.push_back(std::to_string(time_.frameCount) + " " + phase);
        for (const ScriptStep& s : steps) Do(s, -1);
    }
    // Dead entries are found too, so callers or Kill must check for life. The id 0 matches
    // nothing, as ids begin at 1. The pointer is good only until another routine is started, which
    // may reallocate the list.
    Entry* Find(uint64_t id) {
        for (Entry& e : entries_)
            if (e.id == id) return &e;
        return nullptr;
    }
    void Do(const ScriptStep& s, int self) {
        const auto known = [this, &s] { return Find(j_.ids[s.target % j_.ids.size()]); };
        switch (s.act) {
            case Act::Start: {
                if (j_.ids.size() >= kMostRoutines) break;
                const int n = static_cast<int>(j_.ids.size());
                j_.ids.push_back(0);
                j_.ids[static_cast<std::size_t>(n)] =
                    Start(n, s.target % j_.plan.scripts.size(), s.target % kOwners);
                break;
            }
            case Act::Stop:
                if (j_.ids.empty()) break;
                if (Entry* e = known()) {
                    // Running is true when the routine is somewhere on the call stack, either as
                    // the one acting or as one whose step started it.
                    stoppedInStep += e->running;
                    Kill(*e);
                }
                break;
            case Act::StopSelf:
                if (self < 0) break;
                if (Entry* e = Find(j_.ids[static_cast<std::size_t>(self)])) {
                    stoppedInStep += e->running;
                    Kill(*e);
                }
                break;
            case Act::Wake:
                if (j_.ids.empty()) break;
                if (Entry* e = known(); e && e->alive && !e->stopRequested && e->kind == WaitKind::Wake) {
                    // A wake turns the wait into one for the next frame but keeps waitFrame. A
                    // routine waiting since frame 10 and woken in frame 12 by one before it in the
                    // list runs in frame 12; woken by one after it, it runs in frame 13. A wake
                    // for a routine in any other wait is lost.
                    e->kind = WaitKind::Frame;
                    const auto i = static_cast<std::size_t>(e - entries_.data());
                    // Counts the wakes that take effect in this phase: the entry lies past the
                    // current place, was there when the phase began, and started waiting in an
                    // earlier frame.
                    wokenAhead += phaseAt_ >= 0 && i > static_cast<std::size_t>(phaseAt_) &&
                                  i < phaseCount_ && e->waitFrame < time_.frameCount;
                }
                break;
            case Act::StopOwner:
                for (std::size_t i = 0; i < entries_.size(); ++i)
                    if (entries_[i].owner == s.target % kOwners) Kill(entries_[i]);
                break;
            case Act::None:
                break;
        }
    }
    uint64_t Start(int n, std::size_t script, uint32_t owner) {
        const uint64_t id = nextId_++;
        entries_.push_back(Entry{id, n, script, 0, owner});
        const std::size_t i = entries_.size() - 1;
        // The first step runs at once, inside whatever step or phase asked for the start.
        StepEntry(i);
        // The entry is looked up again by index, because starts nested in its first step may have
        // moved the list. A routine already over reports 0.
        return entries_[i].alive && !entries_[i].stopRequested ? id : 0;
    }
    void Kill(Entry& e) {
        if (!e.alive) return;
        // A routine in the middle of its step cannot be removed yet. It is marked, and StepEntry
        // ends it once the act has returned.
        if (e.running)
            e.stopRequested = true;
        else
            e.alive = false;
    }
    void StepEntry(std::size_t i) {
        // The entry is reached by index until the act is done, since a Start in Do can reallocate
        // the list and leave a reference dangling. The script and step belong to the plan, which
        // stays fixed.
        const Script& sc = j_.plan.scripts[entries_[i].script];
        const std::size_t step = entries_[i].step;
        const ScriptStep& s = sc.steps[step];
        // With no wait recorded during the step, a routine that wakes itself has no effect.
        entries_[i].kind = WaitKind::None;
        entries_[i].running = true;
        j_.lines.push_back(std::to_string(time_.frameCount) + " #" + std::to_string(entries_[i].n) + "." +
                           std::to_string(step));
        Do(s, entries_[i].n);
        Entry& e = entries_[i];
        e.running = false;
        // A stop requested during the step wins over the wait the step would have begun.
        if (e.stopRequested || s.wait == Wait::Finish) {
            e.stopRequested = false;
            e.alive = false;
            return;
        }
        // Remembers the frame in which the wait began, which ResumeWaiting uses to put off the
        // resumption to a later frame.
        e.waitFrame = time_.frameCount;
        switch (s.wait) {
            case Wait::NextFrame:
                e.kind = WaitKind::Frame;
                break;
            case Wait::Seconds:
                e.kind = WaitKind::GameTime;
                // The end is counted from the current game time: at 2.0, a wait of 0.1 ends at
                // 2.1. A length of 0 or -1 is over at once and is then held back by waitFrame
                // alone.
                e.waitUntil = time_.time + s.seconds;
                break;
            case Wait::Realtime:
                e.kind = WaitKind::RealTime;
                e.waitUntil = time_.unscaledTime + s.seconds;
                break;
            case Wait::EndOfFrame:
                e.kind = WaitKind::EndOfFrame;
                break;
            default:
                e.kind = WaitKind::Wake;
                break;
        }
        e.step = step + 1 == sc.steps.size() ? 0 : step + 1;
    }
    void ResumeWaiting() {
        // The number is fixed at the start. Routines started during the phase have already taken
        // their first step and are not visited until the next frame.
        phaseCount_ = entries_.size();
        for (std::size_t i = 0; i < phaseCount_; ++i) {
            const Entry& e = entries_[i];
            if (!e.alive || e.running || e.stopRequested) continue;
            bool ready = false;
            if (e.kind == WaitKind::Frame) ready = true;
            if (e.kind == WaitKind::GameTime) ready = time_.time >= e.waitUntil;
            if (e.kind == WaitKind::RealTime) ready = time_.unscaledTime >= e.waitUntil;
            // No wait resumes in the frame it began in, even if its time is up. A wait of 0
            // seconds begun in the update phase is counted here and resumes a frame later.
            if (e.waitFrame >= time_.frameCount) {
                endedTooSoon += ready && e.kind != WaitKind::Frame;
                continue;
            }
            // The place is recorded before the step, so that a Wake made from within it can tell
            // which entries are still to come.
            phaseAt_ = static_cast<std::ptrdiff_t>(i);
            if (ready) StepEntry(i);
        }
        phaseAt_ = -1;
    }
    void ResumeEndOfFrame() {
        const std::size_t count = entries_.size();
        for (std::size_t i = 0; i < count; ++i) {
            const Entry& e = entries_[i];
            // There is no test of waitFrame here: a wait for the end of the frame begun earlier in
            // this frame ends in the same frame. A routine that waits for it again during this
            // pass is not met twice, as the index has moved on.
            if (!e.alive || e.running || e.stopRequested || e.kind != WaitKind::EndOfFrame) continue;
            ++endOfFrameSteps;
            StepEntry(i);
        }
    }

    Journal& j_;
    Time time_;
    // Because entries stay in place, their index gives the order of starting, which is the order
    // in which each phase must resume them.
    std::vector<Entry> entries_;  // never compacted: the dead are passed over
    uint64_t nextId_ = 1;
    std::ptrdiff_t phaseAt_ = -1;  // the routine phase's place, while it steps one
    std::size_t phaseCount_ = 0;
};

TEST(RoutineSchedulerTest, ResumesWhatAScanOfEveryRoutineWouldInTheSameOrder) {
    int wokenAhead = 0, endedTooSoon = 0, stoppedInStep = 0, endOfFrameSteps = 0;
    for (const uint64_t seed : {1ull, 2ull, 3ull, 0x5eedull}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const Plan plan = MakePlan(seed);
        // The journals are declared before the two sides, which keep references to them, and are
        // separate, so neither side can see the other's ids or lines.
        Journal real{plan, {}, {}}, model{plan, {}, {}};
        RealSide realSide(real);
        ModelSide modelSide(model);
        for (const FramePlan& frame : plan.frames) {
            realSide.Frame(frame);
            modelSide.Frame(frame);
        }
        // Equal lengths are required first, so that the loop can index both journals. The first
        // differing line then shows where the two part.
        ASSERT_EQ(real.lines.size(), model.lines.size());
        for (std::size_t i = 0; i < real.lines.size(); ++i)
            ASSERT_EQ(real.lines[i], model.lines[i]) << "line " << i;
        wokenAhead += modelSide.wokenAhead;
        endedTooSoon += modelSide.endedTooSoon;
        stoppedInStep += modelSide.stoppedInStep;
        endOfFrameSteps += modelSide.endOfFrameSteps;
    }
    // The runs reached the hard paths, so the comparison says something about them.
    EXPECT_GT(wokenAhead, 0);
    EXPECT_GT(endedTooSoon, 0);
    EXPECT_GT(stoppedInStep, 0);
    EXPECT_GT(endOfFrameSteps, 0);
}

}  // namespace
}  // namespace tk
