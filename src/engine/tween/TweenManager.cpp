#include "engine/tween/TweenManager.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include <fmt/core.h>

#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/ui/RectTransform.h"

namespace tk {

namespace {
float CheckedDuration(float duration) {
    if (duration >= 0.0f && std::isfinite(duration)) return duration;
    fmt::print(stderr, "tween: duration {} is not a length of time; the tween ends at its first update\n",
               duration);
    return 0.0f;
}
}  // namespace

namespace {
// Room made up front for this many tweens alive at once: a busy map runs a few dozen, and a new
// high of them must not cost a frame an allocation long after the game has settled.
constexpr std::size_t kReservedTweens = 256;
// Callbacks replaced while they run (a completion step that sets the next one): rare and few.
constexpr std::size_t kReservedRetired = 16;
}  // namespace

TweenManager::TweenManager(const Time& time) : time_(time) {
    order_.reserve(kReservedTweens);
    free_.reserve(kReservedTweens);
    released_.reserve(kReservedTweens);
    deferred_.reserve(kReservedTweens);
    retired_.reserve(kReservedRetired);
    // The slots themselves too, handed out lowest first (which slot a tween gets changes nothing
    // but its handle).
    blocks_.reserve(kReservedTweens / kBlockSize);
    while (slotCount_ < kReservedTweens) AddSlot();
    for (std::size_t i = kReservedTweens; i-- > 0;) free_.push_back(static_cast<uint32_t>(i));
}

// A world's objects go first; a tween still deferring for a transform that outlives the manager
// (a test's) writes its value, as it would have when it stepped.
TweenManager::~TweenManager() {
    while (!deferred_.empty()) Settle(SlotAt(deferred_.back()));
}

uint32_t TweenManager::AddSlot() {
    if (slotCount_ == blocks_.size() * kBlockSize) blocks_.push_back(std::make_unique<Tween[]>(kBlockSize));
    return slotCount_++;
}

TweenManager::Busy::~Busy() {
    if (--m_.depth_ == 0) m_.Reclaim();
}

// --- factories

TweenRef TweenManager::Create(TweenKind kind, const void* target, glm::vec3 to, float duration) {
    uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = AddSlot();
    }
    Tween& t = SlotAt(slot);
    const uint32_t generation = t.generation;
    // Made afresh in place: assigning a new record would build it aside first and then copy it
    // over, field by field, on every tween of every car.
    std::destroy_at(&t);
    std::construct_at(&t);
    t.generation = generation;
    t.alive = true;
    t.kind = kind;
    t.target = target;
    t.to = to;
    t.duration = CheckedDuration(duration);
    order_.push_back({&t, slot});
    ++activeCount_;
    return TweenRef(this, slot, generation);
}

TweenRef TweenManager::CreateOn(Transform& transform, TweenKind kind, glm::vec3 to, uint8_t axes,
                                float duration) {
    TweenRef ref = Create(kind, &transform, to, duration);
    Tween& t = SlotAt(ref.slot_);
    t.transform = &transform;
    t.axes = axes;
    // A transform asks its own world's tweens for what they deferred.
    if (&transform.gameObject().world().tweens() == this) t.deferrable = t.DeferrableValue();
    return ref;
}

TweenRef TweenManager::LocalRotate(Transform& t, glm::vec3 eulerDegrees, float duration, RotateMode mode) {
    TweenRef ref = CreateOn(t, TweenKind::LocalRotation, eulerDegrees, kAllAxes, duration);
    SlotAt(ref.slot_).rotateMode = mode;
    return ref;
}

TweenRef TweenManager::Move(Transform& t, glm::vec3 target, float duration) {
    return CreateOn(t, TweenKind::Position, target, kAllAxes, duration);
}
TweenRef TweenManager::MoveX(Transform& t, float x, float duration) {
    return CreateOn(t, TweenKind::Position, {x, 0.0f, 0.0f}, kAxisX, duration);
}
TweenRef TweenManager::MoveY(Transform& t, float y, float duration) {
    return CreateOn(t, TweenKind::Position, {0.0f, y, 0.0f}, kAxisY, duration);
}
TweenRef TweenManager::MoveZ(Transform& t, float z, float duration) {
    return CreateOn(t, TweenKind::Position, {0.0f, 0.0f, z}, kAxisZ, duration);
}
TweenRef TweenManager::LocalMove(Transform& t, glm::vec3 target, float duration) {
    return CreateOn(t, TweenKind::LocalPosition, target, kAllAxes, duration);
}
TweenRef TweenManager::LocalMoveX(Transform& t, float x, float duration) {
    return CreateOn(t, TweenKind::LocalPosition, {x, 0.0f, 0.0f}, kAxisX, duration);
}
TweenRef TweenManager::LocalMoveY(Transform& t, float y, float duration) {
    return CreateOn(t, TweenKind::LocalPosition, {0.0f, y, 0.0f}, kAxisY, duration);
}
TweenRef TweenManager::LocalMoveZ(Transform& t, float z, float duration) {
    return CreateOn(t, TweenKind::LocalPosition, {0.0f, 0.0f, z}, kAxisZ, duration);
}

TweenRef TweenManager::Scale(Transform& t, glm::vec3 target, float duration) {
    return CreateOn(t, TweenKind::LocalScale, target, kAllAxes, duration);
}
TweenRef TweenManager::Scale(Transform& t, float uniform, float duration) {
    return CreateOn(t, TweenKind::LocalScale, glm::vec3(uniform), kAllAxes, duration);
}

TweenRef TweenManager::Fade(Color& color, float targetAlpha, float duration) {
    TweenRef ref = Create(TweenKind::Alpha, &color, {targetAlpha, 0.0f, 0.0f}, duration);
    SlotAt(ref.slot_).color = &color;
    return ref;
}

TweenRef TweenManager::AnchorPos(RectTransform& rect, glm::vec2 target, float duration) {
    TweenRef ref = Create(TweenKind::AnchoredPosition, &rect, {target, 0.0f}, duration);
    Tween& t = SlotAt(ref.slot_);
    t.rect = &rect;
    t.axes = kAxisX | kAxisY;
    return ref;
}

TweenRef TweenManager::AnchorPosY(RectTransform& rect, float y, float duration) {
    TweenRef ref = Create(TweenKind::AnchoredPosition, &rect, {0.0f, y, 0.0f}, duration);
    Tween& t = SlotAt(ref.slot_);
    t.rect = &rect;
    t.axes = kAxisY;
    return ref;
}

TweenRef TweenManager::Float(const void* target, std::function<float()> get, std::function<void(float)> set,
                             float to, float duration) {
    if (!set) fmt::print(stderr, "tween: a float tween without a setter changes nothing\n");
    TweenRef ref = Create(TweenKind::Float, target, {to, 0.0f, 0.0f}, duration);
    Tween& t = SlotAt(ref.slot_);
    t.get = std::move(get);  // without a getter the tween starts from 0
    t.set = std::move(set);
    return ref;
}

// --- the frame

// Inlined into Update, its only caller: a live tween's step is the body of the frame's loop.
[[gnu::always_inline]] inline void TweenManager::Step(uint32_t slot, double delta) {
    // Slots are not reused while a step runs (see Busy), so the reference stays this slot and
    // t.Is(generation) tells whether the caller's code in between killed the tween.
    Tween& t = SlotAt(slot);
    const uint32_t generation = t.generation;
    // The getter and setter of a float tween are the caller's code: re-check after each. Every
    // other kind only reads and writes its target.
    const bool callsOut = t.kind == TweenKind::Float;
    if (!t.started) {
        t.Capture(eulerTurns_);
        if (callsOut && !t.Is(generation)) return;
    }
    // A frozen clock (time scale 0) neither moves the tween nor counts as an update of it.
    if (!(delta > 0.0) || !std::isfinite(delta)) return;
    if (t.Advance(delta)) t.completionPending = true;
    Write(slot, t);
    if (callsOut && !t.Is(generation)) return;
    // Most tweens have no update step and are not done: the checks come before the calls.
    if (t.hasOnUpdate) {
        RunCallback(slot, TweenCallback::Update);
        if (!t.Is(generation)) return;
    }
    if (t.completionPending) DeliverCompletion(slot);
}

// Inlined into Step, its only caller.
[[gnu::always_inline]] inline void TweenManager::Write(uint32_t slot, Tween& t) {
    // The last step is written at once: what its completion step does may read anything.
    const uint8_t value = t.completionPending ? 0 : t.deferrable;
    if (value != 0) {
        if (t.deferred) {
            t.transform->MarkDeferredChange(value);
        } else {
            t.transform->DeferChange(value);
            List(slot, t);
        }
        return;
    }
    Undefer(t);  // the last step overwrites what the one before deferred
    t.Apply();
}

void TweenManager::List(uint32_t slot, Tween& t) {
    t.deferred = true;
    t.deferredAt = static_cast<uint32_t>(deferred_.size());
    deferred_.push_back(slot);
}

void TweenManager::Unlist(Tween& t) {
    const uint32_t last = deferred_.back();
    deferred_[t.deferredAt] = last;
    SlotAt(last).deferredAt = t.deferredAt;
    deferred_.pop_back();
    t.deferred = false;
}

void TweenManager::WriteDeferred(const Transform& transform, uint8_t values) {
    // A few dozen at most are deferred at a time (the walkers, gate arms and pulsing buttons of
    // the shown map), and a transform asks only when it is read: in the simulator hardly ever, in
    // the window once a frame each, when it is drawn.
    for (std::size_t i = 0; i < deferred_.size();) {
        Tween& t = SlotAt(deferred_[i]);
        if (t.transform != &transform || !(t.deferrable & values)) {
            ++i;
            continue;
        }
        Unlist(t);  // the last one takes place i
        t.ApplyDeferred();
    }
}

void TweenManager::DropDeferred(const Transform& transform) {
    for (std::size_t i = 0; i < deferred_.size();) {
        Tween& t = SlotAt(deferred_[i]);
        if (t.transform == &transform) {
            Unlist(t);
        } else {
            ++i;
        }
    }
}

void TweenManager::Undefer(Tween& t) {
    if (!t.deferred) return;
    Unlist(t);
    t.transform->MarkSettled(t.deferrable);
}

void TweenManager::Settle(Tween& t) {
    if (!t.deferred) return;
    Undefer(t);  // first: a tween that owns only some axes reads the others back
    t.ApplyDeferred();
}

// Most tweens on most frames: an endless walk or sway, or an arm halfway up, whose transform is
// not read between frames. Their step is Step's with every branch known: the clock moves inside
// its loop, the transform hears of a change it asks for when read, and the update step, if any,
// runs. Anything else (a first step, a loop's end, a value written at once) is left to Step,
// untouched.
[[gnu::always_inline]] inline bool TweenManager::StepInsideLoop(uint32_t slot, Tween& t, double delta) {
    // A deferred tween has started and drives a local value (never a float's caller code); a
    // pending completion comes with `complete`, which the caller has ruled out.
    if (!t.deferred || !(delta > 0.0)) return false;
    if (!t.AdvanceInsideLoop(delta)) return false;
    t.transform->MarkDeferredChange(t.deferrable);
    if (t.hasOnUpdate) FinishStep(slot, t);
    return true;
}

// Step's last part, after a tween with an update step has moved. Out of line: the update step is
// the caller's code, and the shortcut's loop stays small without it.
[[gnu::noinline]] void TweenManager::FinishStep(uint32_t slot, Tween& t) {
    const uint32_t generation = t.generation;
    RunCallback(slot, TweenCallback::Update);
    if (!t.Is(generation)) return;
    if (t.completionPending) DeliverCompletion(slot);
}

void TweenManager::Update() {
    Busy busy(*this);
    const double scaled = time_.deltaTime;
    const double unscaled = time_.unscaledDeltaTime;
    // A tween's pace is a finite float (SetTimeScale sees to it), and the product of two floats
    // cannot overflow a double: with finite frame times every delta is finite.
    const bool shortcut = !fullSteps_ && std::isfinite(scaled) && std::isfinite(unscaled);
    // Tweens created by callbacks during this pass sit beyond `count`: they wait for the next frame.
    const std::size_t count = order_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // By index: callbacks may add entries, and the vector may move.
        Tween& t = *order_[i].tween;
        if (!t.alive || !t.playing || t.complete) continue;
        const double delta = (t.ignoreTimeScale ? unscaled : scaled) * t.timeScale;
        const uint32_t slot = order_[i].slot;
        if (shortcut && StepInsideLoop(slot, t, delta)) continue;
        Step(slot, delta);
    }
}

// The callback runs in place; a tween that replaces it meanwhile parks the running one aside
// (SetCallback), and a kill leaves it alone until Reclaim. A callback already on the stack is not
// entered again (its own tween completed from inside its OnUpdate, say).
void TweenManager::RunCallback(uint32_t slot, TweenCallback which) {
    Tween& t = SlotAt(slot);
    std::function<void()>& call = t.Callback(which);
    if (!call || t.IsRunning(which)) return;
    const auto bit = static_cast<uint8_t>(which);
    t.running |= bit;
    call();
    t.running &= static_cast<uint8_t>(~bit);
}

void TweenManager::SetCallback(Tween& t, TweenCallback which, std::function<void()> step) {
    std::function<void()>& slot = t.Callback(which);
    if (!t.IsRunning(which)) {
        slot = std::move(step);
    } else if (step) {  // clearing a callback from inside itself leaves it: it is the one running
        retired_.push_back(std::move(slot));
        slot = std::move(step);
    }
    t.hasOnUpdate = static_cast<bool>(t.onUpdate);
}

void TweenManager::DeliverCompletion(uint32_t slot) {
    Tween& t = SlotAt(slot);
    if (!t.completionPending) return;
    t.completionPending = false;
    const uint32_t generation = t.generation;
    RunCallback(slot, TweenCallback::Complete);
    // A completion step that restarted its own tween keeps it alive.
    const Tween* after = Find(slot, generation);
    if (after && after->complete && after->autoKill) Release(slot);
}

// --- controls

void TweenManager::CompleteSlot(uint32_t slot) {
    Tween& t = SlotAt(slot);
    if (t.endless()) return;
    const uint32_t generation = t.generation;
    if (!t.complete) {
        if (!t.started) {
            t.Capture(eulerTurns_);
            if (!Same(slot, generation)) return;
        }
        Undefer(t);
        t.JumpToEnd();
        t.completionPending = true;
        t.Apply();
        if (!Same(slot, generation)) return;
        RunCallback(slot, TweenCallback::Update);
        if (!Same(slot, generation)) return;
    }
    // Also reached when the tween ended in this very update and its OnUpdate asked to complete it.
    DeliverCompletion(slot);
}

void TweenManager::KillSlot(uint32_t slot, bool complete) {
    const uint32_t generation = SlotAt(slot).generation;
    if (complete) {
        CompleteSlot(slot);
        if (!Same(slot, generation)) return;  // auto-kill already took it
    }
    Release(slot);
}

void TweenManager::RestartSlot(uint32_t slot) {
    Tween& t = SlotAt(slot);
    Undefer(t);  // a deferred tween has started: the start is written below
    t.Rewind();
    t.playing = true;
    // Show the start at once; a tween that never played has no start values yet and reads them
    // at its first update as usual.
    if (t.started) t.Apply();
}

void TweenManager::KillAll(const void* target, bool complete) {
    if (!target) return;  // null is "no target", not a wildcard
    Busy busy(*this);
    // Tweens that completion steps start on the same target survive: they are the next animation.
    const std::size_t count = order_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Live live = order_[i];
        if (live.tween->alive && live.tween->target == target) KillSlot(live.slot, complete);
    }
}

// --- slots

void TweenManager::Release(uint32_t slot) {
    Tween& t = SlotAt(slot);
    if (!t.alive) return;
    // Its last step stays on the transform, as it would have had it been written at once.
    Settle(t);
    t.alive = false;
    ++t.generation;
    t.completionPending = false;
    --activeCount_;
    released_.push_back(slot);
}

// Runs only when no callback is on the stack (see Busy).
void TweenManager::Reclaim() {
    if (released_.empty() && retired_.empty()) return;
    // Dropping the functions destroys what they captured, which could reach back in here.
    ++depth_;
    while (!retired_.empty()) {
        std::function<void()> dropped = std::move(retired_.back());
        retired_.pop_back();
    }
    for (std::size_t i = 0; i < released_.size(); ++i) {
        Tween& t = SlotAt(released_[i]);
        t.onUpdate = nullptr;
        t.hasOnUpdate = false;
        t.onComplete = nullptr;
        t.get = nullptr;
        t.set = nullptr;
    }
    --depth_;
    std::erase_if(order_, [](const Live& live) { return !live.tween->alive; });
    free_.insert(free_.end(), released_.begin(), released_.end());
    released_.clear();
}

}  // namespace tk
