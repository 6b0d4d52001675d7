#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/tween/Ease.h"
#include "engine/tween/EulerTurnMemo.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenRef.h"

namespace tk {

class Transform;
class RectTransform;
struct Color;
struct Time;

// The tweens of one world. Each factory starts a tween that plays from the next tween phase on:
// its start value is read from the target at its first update, so whatever the caller does to
// the target before then (such as zeroing a scale) is where it starts from.
//
// Tweens live in recycled slots and are reached through TweenRef handles. Callbacks run inside
// Update (or inside Complete/Kill) and may create, kill, pause or restart any tween, their own
// included: slots freed meanwhile are only reused once no callback is running, and tweens
// created meanwhile wait for the next tween phase.
class TweenManager {
  public:
    explicit TweenManager(const Time& time);
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    TweenRef LocalRotate(Transform& t, glm::vec3 eulerDegrees, float duration,
                         RotateMode mode = RotateMode::Fast);

    TweenRef Move(Transform& t, glm::vec3 target, float duration);
    TweenRef MoveX(Transform& t, float x, float duration);
    TweenRef MoveY(Transform& t, float y, float duration);
    TweenRef MoveZ(Transform& t, float z, float duration);
    TweenRef LocalMove(Transform& t, glm::vec3 target, float duration);
    TweenRef LocalMoveX(Transform& t, float x, float duration);
    TweenRef LocalMoveY(Transform& t, float y, float duration);
    TweenRef LocalMoveZ(Transform& t, float z, float duration);

    TweenRef Scale(Transform& t, glm::vec3 target, float duration);
    TweenRef Scale(Transform& t, float uniform, float duration);

    // The colour must outlive the tween (a material's or an image's own colour does).
    TweenRef Fade(Color& color, float targetAlpha, float duration);

    TweenRef AnchorPos(RectTransform& rect, glm::vec2 target, float duration);
    TweenRef AnchorPosY(RectTransform& rect, float y, float duration);

    // Anything else: `get` is read once for the start value, `set` receives every new value.
    // `target` is only the key by which KillAll finds the tween; it may be null.
    TweenRef Float(const void* target, std::function<float()> get, std::function<void(float)> set, float to,
                   float duration);

    // Kills every tween of the target (the Transform, RectTransform, Color or Float key), in the
    // order they were created; with `complete`, each first jumps to its end and completes.
    void KillAll(const void* target, bool complete = false);

    // Tweens alive, finished ones kept by SetAutoKill(false) included.
    std::size_t ActiveCount() const { return activeCount_; }

    // The tween phase of the frame.
    void Update();

    // On: every tween takes Step's whole way through each update, without the shortcut for a
    // clock inside its loop. The reference the shortcut is checked against, to the bit.
    void SetFullSteps(bool on) { fullSteps_ = on; }

    // For Transform: the values among `values` (Transform::kDeferred* bits) that tweens left to
    // be written when asked for are asked for now; or the transform goes away without them.
    void WriteDeferred(const Transform& transform, uint8_t values);
    void DropDeferred(const Transform& transform);

  private:
    friend class TweenRef;

    // Holds slot reuse back while callbacks may be running further up the stack.
    class Busy {
      public:
        explicit Busy(TweenManager& m) : m_(m) { ++m_.depth_; }
        ~Busy();
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;

      private:
        TweenManager& m_;
    };

    TweenRef Create(TweenKind kind, const void* target, glm::vec3 to, float duration);
    TweenRef CreateOn(Transform& t, TweenKind kind, glm::vec3 to, uint8_t axes, float duration);

    // Slots sit in fixed blocks that never move, so a callback may add slots while a tween's step
    // runs, and a slot is found by two shifts rather than a deque's arithmetic.
    static constexpr uint32_t kBlockShift = 6;
    static constexpr uint32_t kBlockSize = 1u << kBlockShift;
    Tween& SlotAt(uint32_t slot) { return blocks_[slot >> kBlockShift][slot & (kBlockSize - 1)]; }
    const Tween& SlotAt(uint32_t slot) const { return blocks_[slot >> kBlockShift][slot & (kBlockSize - 1)]; }
    uint32_t AddSlot();

    // Inline: every step of every tween asks again after each piece of the caller's code it ran.
    Tween* Find(uint32_t slot, uint32_t generation) {
        if (slot >= slotCount_) return nullptr;
        Tween& t = SlotAt(slot);
        return t.Is(generation) ? &t : nullptr;
    }
    const Tween* Find(uint32_t slot, uint32_t generation) const {
        if (slot >= slotCount_) return nullptr;
        const Tween& t = SlotAt(slot);
        return t.Is(generation) ? &t : nullptr;
    }
    bool Same(uint32_t slot, uint32_t generation) const { return Find(slot, generation) != nullptr; }

    // Sets one of the tween's callbacks. The one that is running is not destroyed under itself:
    // it is kept aside until no callback runs.
    void SetCallback(Tween& t, TweenCallback which, std::function<void()> step);

    void Step(uint32_t slot, double delta);
    // The step of a tween whose clock stays inside its loop and whose value is deferred, for a
    // finite delta: true when taken; false leaves the tween as it was, for Step.
    bool StepInsideLoop(uint32_t slot, Tween& t, double delta);
    void FinishStep(uint32_t slot, Tween& t);
    // The value of the step just taken: written now, or left to its transform to ask for.
    void Write(uint32_t slot, Tween& t);
    // Writes the tween's deferred value now, before its clock or its curve changes.
    void Settle(Tween& t);
    // Drops the tween's deferred value: its next write, right away, is the whole value (the other
    // axes of a one-axis tween are read back live, as they were when it deferred).
    void Undefer(Tween& t);
    void List(uint32_t slot, Tween& t);
    void Unlist(Tween& t);
    void RunCallback(uint32_t slot, TweenCallback which);
    void DeliverCompletion(uint32_t slot);
    void CompleteSlot(uint32_t slot);
    void KillSlot(uint32_t slot, bool complete);
    void RestartSlot(uint32_t slot);
    void Release(uint32_t slot);
    void Reclaim();

    const Time& time_;
    std::vector<std::unique_ptr<Tween[]>> blocks_;
    uint32_t slotCount_ = 0;
    // A live tween, with its slot for the handles its callbacks are given: slots never move.
    struct Live {
        Tween* tween;
        uint32_t slot;
    };
    std::vector<Live> order_;                     // live tweens in creation order: the update order
    std::vector<uint32_t> free_;                  // slots ready for reuse
    std::vector<uint32_t> released_;              // slots killed while busy, reusable once it is not
    std::vector<std::function<void()>> retired_;  // callbacks replaced while they ran
    std::vector<uint32_t> deferred_;              // slots whose last value is not yet written
    std::size_t activeCount_ = 0;
    int depth_ = 0;
    bool fullSteps_ = false;
    EulerTurnMemo eulerTurns_;  // the end orientations of rotations
};

}  // namespace tk
