#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/Color.h"
#include "engine/StdCompat.h"
#include "engine/Transform.h"
#include "engine/tween/EulerTurnMemo.h"
#include "engine/ui/RectTransform.h"

namespace tk {

void Tween::Capture(EulerTurnMemo& turns) {
    started = true;
    if (kind == TweenKind::LocalRotation) {
        fromRotation = transform->localRotation();
        fromPending_ = true;
    } else {
        from_ = ReadVector();
        fromPending_ = false;
    }
    ResolveEnd(turns);
}

const glm::vec3& Tween::From() const {
    if (fromPending_) {
        from_ = EulerFromQuat(fromRotation);
        fromPending_ = false;
    }
    return from_;
}

void Tween::ResolveEnd(EulerTurnMemo& turns) {
    end = relative ? From() + to : to;
    if (kind == TweenKind::LocalRotation) endRotation = turns.Turn(end);
    arc_.valid = false;
}

bool Tween::AdvanceSlow(double delta) {
    if (complete) return false;
    if (duration <= 0.0f) {
        // Nothing to interpolate: the first step lands on the end. An endless one just stays there.
        position = 0.0;
        if (endless()) return false;
        completedLoops = loops;
        complete = true;
        return true;
    }
    const double length = duration;
    position += delta;
    const double slack = length * kLoopEndSlack;
    if (position + slack < length) return false;
    const double crossed = std::floor((position + slack) / length);  // at least one loop ended
    if (!endless() && static_cast<double>(completedLoops) + crossed >= static_cast<double>(loops)) {
        JumpToEnd();
        return true;
    }
    position -= crossed * length;
    // A huge step leaves little precision in the subtraction above; stay inside the loop anyway.
    if (!(position >= 0.0) || position >= length) position = 0.0;
    if (endless()) {
        completedLoops = (completedLoops + static_cast<int64_t>(std::fmod(crossed, 2.0))) & 1;
    } else {
        completedLoops += static_cast<int64_t>(crossed);
    }
    return false;
}

void Tween::JumpToEnd() {
    completedLoops = loops;
    position = duration;
    complete = true;
}

void Tween::Rewind() {
    completedLoops = 0;
    position = 0.0;
    complete = false;
    completionPending = false;
}

[[gnu::always_inline]] inline float Tween::EasedFraction() const {
    const bool atLoopEnd = position >= duration;
    const double fraction = duration > 0.0f ? std::clamp(position / duration, 0.0, 1.0) : 1.0;
    // At the very end of a loop the loop counter already counts it: the leg is the previous one.
    const int64_t leg = (atLoopEnd && completedLoops > 0) ? completedLoops - 1 : completedLoops;
    // A backward leg plays the forward one in reverse time, so the curve is mirrored, not inverted.
    const bool backwards = loopType == LoopType::Yoyo && (leg & 1) != 0;
    return Evaluate(ease, static_cast<float>(backwards ? 1.0 - fraction : fraction));
}

float Tween::ElapsedPercentage(bool includeLoops) const {
    if (duration <= 0.0f) return complete ? 1.0f : 0.0f;
    const double inLoop = std::clamp(position / duration, 0.0, 1.0);
    // An endless tween has no total to be a fraction of: it reports the current loop.
    if (!includeLoops || endless()) return static_cast<float>(inLoop);
    const double before = static_cast<double>(position >= duration ? completedLoops - 1 : completedLoops);
    return static_cast<float>(std::clamp((before + inLoop) / loops, 0.0, 1.0));
}

void Tween::PrepareArc() const {
    // q and -q are the same orientation; pick the sign that makes the arc the short one.
    const glm::quat target = glm::dot(fromRotation, endRotation) < 0.0f ? -endRotation : endRotation;
    // As glm::slerp(fromRotation, target, e) goes on from here.
    arc_.target = target;
    float cosTheta = glm::dot(fromRotation, target);
    if (cosTheta < 0.0f) {
        arc_.target = -target;
        cosTheta = -cosTheta;
    }
    arc_.linear = cosTheta > 1.0f - glm::epsilon<float>();
    if (!arc_.linear) {
        arc_.angle = std::acos(cosTheta);
        arc_.sinAngle = std::sin(arc_.angle);
    }
    arc_.valid = true;
}

// Inline into Apply, as is EulerTurn: a quaternion returned from a call comes back in two halves,
// and the normalisation that reads it whole would wait for them to reach memory.
[[gnu::always_inline]] inline glm::quat Tween::Slerp(float e) const {
    if (!arc_.valid) PrepareArc();
    const glm::quat& x = fromRotation;
    const glm::quat& z = arc_.target;
    if (arc_.linear)
        return glm::quat(glm::mix(x.w, z.w, e), glm::mix(x.x, z.x, e), glm::mix(x.y, z.y, e),
                         glm::mix(x.z, z.z, e));
    return (std::sin((1.0f - e) * arc_.angle) * x + std::sin(e * arc_.angle) * z) / arc_.sinAngle;
}

[[gnu::always_inline]] inline glm::quat Tween::EulerTurn(const glm::vec3& degrees) const {
    for (int axis = 0; axis < 3; ++axis) {
        if (turns_.valid && bit_cast<uint32_t>(turns_.degrees[axis]) == bit_cast<uint32_t>(degrees[axis]))
            continue;
        turns_.degrees[axis] = degrees[axis];
        turns_.turn[axis] = AxisTurn(degrees[axis], axis);
    }
    turns_.valid = true;
    // The product QuatFromEuler makes, in its order.
    return turns_.turn[1] * turns_.turn[0] * turns_.turn[2];
}

void Tween::Apply() const {
    ApplyAs(false);
}

void Tween::ApplyDeferred() const {
    ApplyAs(true);
}

uint8_t Tween::DeferrableValue() const {
    switch (kind) {
        case TweenKind::LocalPosition:
            return Transform::kDeferredPosition;
        case TweenKind::LocalRotation:
            return Transform::kDeferredRotation;
        case TweenKind::LocalScale:
            return Transform::kDeferredScale;
        default:
            // A world position depends on the parent's pose at the time of the step, and the
            // others reach outside any transform: they are written as they are worked out.
            return 0;
    }
}

void Tween::WriteRotation(const glm::quat& value, bool settled) const {
    if (settled) {
        transform->WriteSettledRotation(value);
    } else {
        transform->SetLocalRotation(value);
    }
}

[[gnu::always_inline]] inline void Tween::ApplyAs(bool settled) const {
    if (!started) return;
    const float e = EasedFraction();
    if (kind != TweenKind::LocalRotation) {
        WriteVector(glm::mix(from_, end, e), settled);
        return;
    }
    if (e <= 0.0f) {
        WriteRotation(fromRotation, settled);
    } else if (e >= 1.0f) {
        WriteRotation(endRotation, settled);
    } else if (rotateMode == RotateMode::FastBeyond360) {
        WriteRotation(EulerTurn(glm::mix(From(), end, e)), settled);
    } else {
        WriteRotation(glm::normalize(Slerp(e)), settled);
    }
}

glm::vec3 Tween::ReadVector() const {
    switch (kind) {
        case TweenKind::Position:
            return transform->position();
        case TweenKind::LocalPosition:
            return transform->localPosition();
        case TweenKind::LocalScale:
            return transform->localScale();
        case TweenKind::Alpha:
            return {color->a, 0.0f, 0.0f};
        case TweenKind::AnchoredPosition:
            return {rect->anchoredPosition(), 0.0f};
        case TweenKind::Float:
            return {get ? get() : 0.0f, 0.0f, 0.0f};
        case TweenKind::LocalRotation:
            return transform->localEulerAngles();
    }
    return glm::vec3(0.0f);
}

void Tween::WriteVector(const glm::vec3& value, bool settled) const {
    // The axes a tween does not own are read back live: something else may be moving them.
    glm::vec3 merged = value;
    if (axes != kAllAxes) {
        const glm::vec3 current = ReadVector();
        if (!(axes & kAxisX)) merged.x = current.x;
        if (!(axes & kAxisY)) merged.y = current.y;
        if (!(axes & kAxisZ)) merged.z = current.z;
    }
    switch (kind) {
        case TweenKind::Position:
            transform->SetPosition(merged);
            break;
        case TweenKind::LocalPosition:
            if (settled) {
                transform->WriteSettledPosition(merged);
            } else {
                transform->SetLocalPosition(merged);
            }
            break;
        case TweenKind::LocalScale:
            if (settled) {
                transform->WriteSettledScale(merged);
            } else {
                transform->SetLocalScale(merged);
            }
            break;
        case TweenKind::Alpha:
            color->a = value.x;
            break;
        case TweenKind::AnchoredPosition:
            rect->SetAnchoredPosition({merged.x, merged.y});
            break;
        case TweenKind::Float:
            if (set) set(value.x);
            break;
        case TweenKind::LocalRotation:
            break;  // rotations are written by Apply
    }
}

}  // namespace tk
