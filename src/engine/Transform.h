#pragma once

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace tk {

class GameObject;
class PositionDriver;

// Position, rotation and scale relative to the parent object, and the world pose they make.
//
// The world pose is cached: every change of a local value marks the transform and all its
// descendants stale, and a read of a stale pose recomputes it from the parent's (itself brought
// up to date first). A transform that is stale has only stale descendants, so marking stops at
// the first one that already is, and a clean read is a flag test and a copy. The world matrix the
// renderer draws with has its own stale flag: the simulator never pays for it. Each starts on a
// cache line, so that what a step reads of it (the first members) is one line.
//
// A local value can also be deferred: its change is marked at once, as its setter would, but
// the value itself is worked out by its writer (a tween) only when something reads this
// transform or its subtree, or writes the value another way. A walker's sway in a map nobody looks
// at then costs a few instructions a frame. Every read and write below settles what it touches.
//
// The local position can also be driven from outside (a PositionDriver): it is asked for before
// any read of this transform or of its subtree, so that a move nobody reads touches nothing here.
class alignas(64) Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    ~Transform() {
        if (deferred_) DropDeferred();
    }
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }
    Transform* parent() const { return parent_; }

    const glm::vec3& localPosition() const {
        Settle(kDeferredPosition);
        return localPosition_;
    }
    // Inline: the traffic moves hundreds of cars a frame, most of them with a subtree already stale.
    void SetLocalPosition(const glm::vec3& local) {
        Settle(kDeferredPosition);
        localPosition_ = local;
        MarkStale();
    }
    const glm::quat& localRotation() const {
        Settle(kDeferredRotation);
        return localRotation_;
    }
    void SetLocalRotation(const glm::quat& local);
    const glm::vec3& localScale() const {
        Settle(kDeferredScale);
        return localScale_;
    }
    void SetLocalScale(const glm::vec3& local);

    const glm::vec3& position() const {
        FreshPose();
        return worldPosition_;
    }
    void SetPosition(const glm::vec3& world);
    // The world position a read would bring up to date, worked out by the same arithmetic but not
    // kept: for a transform that moves every frame and is looked at once in between (a car near
    // the gate or the exit), keeping it would only make its next move mark its whole subtree.
    glm::vec3 PeekPosition() const {
        if (!(stale_ & (kPoseStale | kDrivenAbove))) return worldPosition_;
        return PeekStalePosition();
    }
    const glm::quat& rotation() const {
        FreshPose();
        return worldRotation_;
    }
    void SetRotation(const glm::quat& world);
    const glm::vec3& lossyScale() const {
        FreshPose();
        return worldScale_;
    }

    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    // Moves along the object's own axes (its world rotation), by an unscaled distance.
    void Translate(const glm::vec3& ownAxes);

    // Whether the world pose is a plain offset: nothing up the chain, this transform included, is
    // rotated or scaled. Points then compare the same in its own space as in the world.
    bool IsTranslationOnly() const {
        FreshPose();
        return worldLinearIdentity_;
    }

    glm::mat4 LocalMatrix() const;
    // The parent's world matrix times the local one (the identity above a root).
    const glm::mat4& WorldMatrix() const {
        if (stale_ & (kMatrixStale | kDrivenAbove)) FreshMatrix();
        return worldMatrix_;
    }

    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }

  private:
    friend class GameObject;
    friend class World;
    friend struct Tween;
    friend class TweenManager;
    friend class PositionDriver;

    // Deferred values, for their only writer: the world's tweens.
    // Which local value a deferred change is of: one bit each.
    static constexpr uint8_t kDeferredPosition = 1, kDeferredRotation = 2, kDeferredScale = 4,
                             kAllDeferred = kDeferredPosition | kDeferredRotation | kDeferredScale;
    // No tween's: the position is driven (driver_), and taken from it whenever anything is settled.
    static constexpr uint8_t kDriven = 8;
    // Marks a change of the value as its setter would and leaves the value itself to
    // the world's tweens, which write it with WriteSettled* when it is asked for. A value deferred
    // by another tween is settled first: the later writer wins, as it would have.
    void DeferChange(uint8_t value) {
        if (deferred_ & value) SettleDeferred(value);
        deferred_ |= value;
        MarkDeferredChange(value);
    }
    // Another change of a value still deferred by the same writer.
    void MarkDeferredChange(uint8_t value) {
        if (value != kDeferredPosition) localLinearValid_ = false;
        MarkStale();
    }
    // The deferred value, already marked when it was deferred.
    void WriteSettledPosition(const glm::vec3& local) { localPosition_ = local; }
    void WriteSettledRotation(const glm::quat& local) {
        localRotation_ = local;
        localLinearValid_ = false;
    }
    void WriteSettledScale(const glm::vec3& local) {
        localScale_ = local;
        localLinearValid_ = false;
    }
    // The writer wrote the deferred value itself, or overwrites it whole.
    void MarkSettled(uint8_t value) { deferred_ &= static_cast<uint8_t>(~value); }
    // Writes the deferred values among `values` now, and takes a driven position.
    void Settle(uint8_t values) const {
        if (deferred_ & (values | kDriven)) SettleDeferred(values);
    }
    // Brings the world pose up to date, driven positions up the chain taken first.
    void FreshPose() const {
        if (stale_ & (kPoseStale | kDrivenAbove)) FreshPoseSlow();
    }
    void FreshPoseSlow() const;
    void FreshMatrix() const;
    // Takes the position of every driven transform up the chain that this one's pose hangs on.
    void TakeDrivenAbove() const;
    void TakeDriven() const;
    // What a refreshed transform knows of its chain: whether it, or anything above it, is driven.
    uint8_t DrivenAboveOf(const Transform* parent) const {
        return (deferred_ & kDriven) || (parent && (parent->stale_ & kDrivenAbove)) ? kDrivenAbove : 0;
    }

    // This transform's world values changed, or its parent did: the subtree is stale. A stale
    // transform has only stale descendants: nothing below it needs the walk.
    void MarkStale() {
        if ((stale_ & kAllStale) != kAllStale) MarkSubtreeStale();
    }
    void MarkSubtreeStale();
    // Out of line, rare: a deferred value is asked for.
    void SettleDeferred(uint8_t values) const;
    void DropDeferred();
    void RefreshPose() const;
    glm::vec3 PeekStalePosition() const;
    // This transform's world rotation and scale as one matrix, under a parent whose pose is up to
    // date; returns whether it is the identity.
    bool ChainLinear(const Transform& parent, glm::mat3& linear) const;
    void RefreshMatrix() const;
    // The local rotation and scale as one matrix, kept for as long as they stay the same: a car
    // turned into its lane moves every frame, but never turns.
    const glm::mat3& LocalLinear() const;

    // What a move reads and writes comes first, so that it shares one cache line: the traffic
    // moves hundreds of these a frame.
    GameObject* owner_;
    Transform* parent_ = nullptr;  // the parent object's, set by GameObject::SetParent
    glm::vec3 localPosition_{0.0f};
    // Which cached values are out of date: the pose, the drawn matrix, or both. One byte, so that
    // a move tests both at once. Beside them, whether the pose hangs on a driven position (this
    // one's or one above): a read then asks the drivers first, as a move there marks nothing here.
    // That bit is as of the last refresh: a change above since has left this transform stale.
    static constexpr uint8_t kPoseStale = 1, kMatrixStale = 2, kAllStale = kPoseStale | kMatrixStale,
                             kDrivenAbove = 4;
    mutable uint8_t stale_ = kAllStale;
    // Whether the world rotation is the identity and the world scale is one: most nodes of a scene
    // (groups, lanes, markers) are neither rotated nor scaled, and their points need no arithmetic.
    mutable bool worldRotationIdentity_ = true;
    mutable bool worldScaleUnit_ = true;
    mutable bool worldLinearIdentity_ = true;
    mutable bool localLinearValid_ = false;
    mutable uint8_t deferred_ = 0;  // kDeferred* bits of the values a tween has yet to write; kDriven
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};

    PositionDriver* driver_ = nullptr;  // while kDriven
    uint32_t driverKey_ = 0;

    mutable glm::vec3 worldPosition_{0.0f};
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 worldScale_{1.0f};
    mutable glm::mat3 worldLinear_{1.0f};  // rotation and scale of the whole chain, shear included
    mutable glm::mat3 localLinear_{1.0f};  // valid while localLinearValid_
    mutable glm::mat4 worldMatrix_{1.0f};
};

// Rotation from Euler angles in degrees, applied z, then x, then y (the convention of the editor data).
glm::quat QuatFromEuler(const glm::vec3& degrees);
// One factor of QuatFromEuler: the turn by `degrees` about axis 0 (x), 1 (y) or 2 (z). The product
// AxisTurn(y, 1) * AxisTurn(x, 0) * AxisTurn(z, 2) is QuatFromEuler, to the bit.
glm::quat AxisTurn(float degrees, int axis);
// Euler angles in degrees, each in [0, 360).
glm::vec3 EulerFromQuat(const glm::quat& q);

}  // namespace tk
