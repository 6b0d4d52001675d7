#pragma once

#include <cstdint>
#include <functional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/tween/Ease.h"

namespace tk {

class Transform;
class RectTransform;
struct Color;
class EulerTurnMemo;

// What a tween drives. Vector values travel in glm::vec3 whatever their size: an anchored
// position uses x and y, an alpha or a generic float uses x.
enum class TweenKind : uint8_t {
    LocalRotation,
    Position,
    LocalPosition,
    LocalScale,
    Alpha,
    AnchoredPosition,
    Float
};

// Bits of Tween::axes: which components of the value the tween writes.
inline constexpr uint8_t kAxisX = 1, kAxisY = 2, kAxisZ = 4, kAllAxes = kAxisX | kAxisY | kAxisZ;

// The callbacks of a tween, as bits of Tween::running.
enum class TweenCallback : uint8_t { Update = 1, Complete = 2 };

// One tween as the manager keeps it in a slot: what it drives, how it runs, where it stands.
// The record knows the arithmetic of a tween; the manager owns the order of events around it
// (callbacks, completion, killing), which is where re-entrancy has to be handled.
struct alignas(64) Tween {
    // What every step reads comes first, then what only some steps or the controls touch: a busy
    // frame steps a few dozen tweens, and each step reads two cache lines of its record.
    // --- state
    TweenKind kind = TweenKind::Float;
    bool alive = false;
    bool started = false;  // start values captured
    bool playing = true;   // false while paused
    bool complete = false;
    bool completionPending = false;  // reached the end; its completion step has not run yet
    bool ignoreTimeScale = false;
    uint8_t running = 0;  // TweenCallback bits of the callbacks on the stack
    uint8_t axes = kAllAxes;
    RotateMode rotateMode = RotateMode::Fast;
    Ease ease = kDefaultEase;
    LoopType loopType = LoopType::Restart;
    bool relative = false;
    bool autoKill = true;
    bool hasOnUpdate = false;  // whether onUpdate holds a step: most tweens have none
    // The Transform::kDeferred* bit of the value a step may leave to be written when it is read
    // (see Transform), or 0. Only local values of a transform in the tween's own world defer.
    uint8_t deferrable = 0;
    bool deferred = false;    // its transform has yet to get the value of its last step
    uint32_t generation = 1;  // bumped at every kill, so handles to an earlier tween go stale
    float duration = 0.0f;    // of one loop, in tween seconds
    float timeScale = 1.0f;
    int loops = 1;               // -1: endless
    uint32_t deferredAt = 0;     // its place among the manager's deferred tweens, while deferred
    int64_t completedLoops = 0;  // for endless tweens only its parity is kept
    double position = 0.0;       // within the current loop, 0..duration

    // --- what it drives, and what a step between the ends reads of its values: with the state
    // above, the record's first two cache lines
    Transform* transform = nullptr;

  private:
    // The start value. A rotation's Euler angles are worked out from fromRotation only when
    // something asks for them (a relative or a FastBeyond360 turn): most turns never do.
    mutable glm::vec3 from_{0.0f};
    mutable bool fromPending_ = false;

    // The short arc from fromRotation to endRotation, worked out once per start and end: what
    // glm::slerp computes at every step before its sines (the same operations, so the same values).
    struct Arc {
        glm::quat target{1.0f, 0.0f, 0.0f, 0.0f};  // endRotation, or its negation for the short way
        float angle = 0.0f;
        float sinAngle = 0.0f;
        bool linear = false;  // so close that slerp mixes instead
        bool valid = false;
    };
    mutable Arc arc_;

  public:
    // --- values: the target as given, then what the first update resolves from it
    glm::quat fromRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 end{0.0f};  // `to`, or from + to when relative
    glm::quat endRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 to{0.0f};
    RectTransform* rect = nullptr;
    Color* color = nullptr;

    bool endless() const { return loops < 0; }
    // Still the tween a handle of this generation was given for.
    bool Is(uint32_t gen) const { return alive && generation == gen; }
    std::function<void()>& Callback(TweenCallback which) {
        return which == TweenCallback::Update ? onUpdate : onComplete;
    }
    bool IsRunning(TweenCallback which) const { return (running & static_cast<uint8_t>(which)) != 0; }

    // Reads the start value from the target and resolves the end value from it.
    void Capture(EulerTurnMemo& turns);
    // Recomputes the end value from the captured start (after SetRelative on a started tween).
    void ResolveEnd(EulerTurnMemo& turns);
    // The start value (Euler degrees for rotations).
    const glm::vec3& From() const;
    // Moves the clock by `delta` tween seconds; true when this step ended the last loop.
    // Inline for the usual step that stays inside its loop.
    bool Advance(double delta) {
        if (AdvanceInsideLoop(delta)) return false;
        return AdvanceSlow(delta);
    }
    // Advance's step when it stays inside the loop, taken (true) or not taken at all (false).
    bool AdvanceInsideLoop(double delta) {
        if (complete || duration <= 0.0f) return false;
        const double length = duration;
        const double next = position + delta;
        if (!(next + length * kLoopEndSlack < length)) return false;
        position = next;
        return true;
    }
    // Puts the clock at the end of the last loop (finite loops only).
    void JumpToEnd();
    // Back to the first loop's start, unfinished.
    void Rewind();
    // Writes the value for the current clock into the target.
    void Apply() const;
    // The bit `deferrable` may hold for this kind of tween.
    uint8_t DeferrableValue() const;
    // Writes the value of a deferred step: as Apply, but its change was already counted.
    void ApplyDeferred() const;
    float ElapsedPercentage(bool includeLoops) const;

  private:
    // Frame durations and tween durations are both single-precision numbers that were meant as
    // decimals; summed up they can fall a hair short of the duration (3 x 0.1f < 0.3f). Without this
    // slack such a loop would end one whole frame late.
    static constexpr double kLoopEndSlack = 1e-6;
    bool AdvanceSlow(double delta);

    glm::quat Slerp(float e) const;
    void PrepareArc() const;

    // The factors of the last FastBeyond360 turn, by axis, with the angle each was made for: a turn
    // about one axis leaves the other two angles where they are, and their factors the same.
    struct AxisTurns {
        float degrees[3] = {0.0f, 0.0f, 0.0f};
        glm::quat turn[3];
        bool valid = false;
    };
    glm::quat EulerTurn(const glm::vec3& degrees) const;
    mutable AxisTurns turns_;

    float EasedFraction() const;
    glm::vec3 ReadVector() const;
    void WriteVector(const glm::vec3& value, bool settled = false) const;
    void WriteRotation(const glm::quat& value, bool settled) const;
    void ApplyAs(bool settled) const;

  public:
    // --- what only callbacks, the controls and KillAll touch, last
    std::function<void()> onUpdate;
    std::function<void()> onComplete;
    const void* target = nullptr;  // the key of KillAll
    std::function<float()> get;
    std::function<void(float)> set;
};

}  // namespace tk
