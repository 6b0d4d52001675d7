#include "engine/Transform.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/GameObject.h"
#include "engine/PoseTests.h"
#include "engine/PositionDriver.h"
#include "engine/World.h"
#include "engine/tween/TweenManager.h"

namespace tk {

namespace {
float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0) d += 360.0f;
    // Values that round to 360 read as 0, as a full turn should.
    if (d >= 360.0f - 1e-4f) d = 0.0f;
    return d;
}

// Where a child's local point lands, given its parent's world position and linear part: every
// pose read places points by this one formula, so that a peek and a refresh agree to the bit.
[[gnu::always_inline]] inline glm::vec3 PlaceIn(const glm::vec3& parentPosition,
                                                const glm::mat3& parentLinear, bool parentLinearIdentity,
                                                const glm::vec3& local) {
    return parentLinearIdentity ? parentPosition + local : parentPosition + parentLinear * local;
}

glm::mat3 LinearOf(const glm::quat& rotation, const glm::vec3& scale) {
    const glm::mat3 r = glm::mat3_cast(rotation);
    return {r[0] * scale.x, r[1] * scale.y, r[2] * scale.z};
}

// LocalMatrix without the two general matrix products it spends on multiplying by the ones and
// zeros of a translation and a rotation: for finite values the same matrix (but for the sign of a
// zero), at a fraction of the cost. The drawn world matrices are built from it.
glm::mat4 FastLocalMatrix(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale) {
    const glm::mat3 r = glm::mat3_cast(rotation);
    return {glm::vec4(r[0] * scale.x, 0.0f), glm::vec4(r[1] * scale.y, 0.0f), glm::vec4(r[2] * scale.z, 0.0f),
            glm::vec4(position, 1.0f)};
}
}  // namespace

glm::quat AxisTurn(float degrees, int axis) {
    glm::vec3 unit(0.0f);
    unit[axis] = 1.0f;
    return glm::angleAxis(glm::radians(degrees), unit);
}

glm::quat QuatFromEuler(const glm::vec3& degrees) {
    return AxisTurn(degrees.y, 1) * AxisTurn(degrees.x, 0) * AxisTurn(degrees.z, 2);
}

glm::vec3 EulerFromQuat(const glm::quat& qIn) {
    const glm::quat q = glm::normalize(qIn);
    // Inverse of qy * qx * qz: pitch from the rotated forward's y component.
    const float sinX = 2.0f * (q.w * q.x - q.y * q.z);
    float x, y, z;
    if (std::abs(sinX) >= 0.99999f) {
        x = std::copysign(glm::half_pi<float>(), sinX);
        y = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
        z = 0.0f;
    } else {
        x = std::asin(sinX);
        y = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
        z = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

void Transform::MarkSubtreeStale() {
    stale_ |= kAllStale;
    for (GameObject* child : owner_->children()) child->transform.MarkStale();
}

void Transform::SettleDeferred(uint8_t values) const {
    if (deferred_ & kDriven) TakeDriven();
    // Cleared first: a tween that owns only some axes reads the others back through the accessors.
    const uint8_t settling = deferred_ & values & kAllDeferred;
    if (!settling) return;
    deferred_ &= static_cast<uint8_t>(~settling);
    owner_->world().tweens().WriteDeferred(*this, settling);
}

void Transform::DropDeferred() {
    if (deferred_ & kDriven) driver_->Forget(driverKey_);
    if (deferred_ & kAllDeferred) owner_->world().tweens().DropDeferred(*this);
    deferred_ = 0;
}

void Transform::TakeDriven() const {
    // Reads are const, and so is bringing the position up to date; no transform is made const.
    Transform& self = const_cast<Transform&>(*this);
    if (driver_->TakeMoved(driverKey_, self.localPosition_)) self.MarkStale();
}

void Transform::TakeDrivenAbove() const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t->deferred_ & kDriven) t->TakeDriven();
        // Not wholly stale and hanging on no driver as of its last refresh: nothing above has
        // changed since, or it would be stale.
        if (!(t->stale_ & kDrivenAbove) && (t->stale_ & kAllStale) != kAllStale) break;
    }
}

void Transform::FreshPoseSlow() const {
    TakeDrivenAbove();
    if (stale_ & kPoseStale) RefreshPose();
}

void Transform::FreshMatrix() const {
    TakeDrivenAbove();
    if (stale_ & kMatrixStale) RefreshMatrix();
}

void Transform::SetLocalRotation(const glm::quat& local) {
    Settle(kDeferredRotation);
    localRotation_ = local;
    localLinearValid_ = false;
    MarkStale();
}

void Transform::SetLocalScale(const glm::vec3& local) {
    Settle(kDeferredScale);
    localScale_ = local;
    localLinearValid_ = false;
    MarkStale();
}

void Transform::RefreshPose() const {
    // A deferred value always leaves the pose stale, so every world read comes through here.
    Settle(kAllDeferred);
    const bool rotationIdentity = IsIdentity(localRotation_);
    const bool scaleUnit = IsUnit(localScale_);
    const bool localLinearIdentity = rotationIdentity && scaleUnit;
    const Transform* p = parent();
    if (!p) {
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
        worldRotationIdentity_ = rotationIdentity;
        worldScaleUnit_ = scaleUnit;
        worldLinearIdentity_ = localLinearIdentity;
        worldLinear_ = localLinearIdentity ? glm::mat3(1.0f) : LocalLinear();
        stale_ = static_cast<uint8_t>((stale_ & ~(kPoseStale | kDrivenAbove)) | DrivenAboveOf(nullptr));
        return;
    }
    if (p->stale_ & kPoseStale) p->RefreshPose();
    worldPosition_ = PlaceIn(p->worldPosition_, p->worldLinear_, p->worldLinearIdentity_, localPosition_);
    if (p->worldRotationIdentity_) {
        worldRotation_ = localRotation_;
        worldRotationIdentity_ = rotationIdentity;
    } else {
        worldRotation_ = rotationIdentity ? p->worldRotation_ : p->worldRotation_ * localRotation_;
        worldRotationIdentity_ = false;
    }
    if (p->worldScaleUnit_) {
        worldScale_ = localScale_;
        worldScaleUnit_ = scaleUnit;
    } else {
        worldScale_ = scaleUnit ? p->worldScale_ : p->worldScale_ * localScale_;
        worldScaleUnit_ = false;
    }
    worldLinearIdentity_ = ChainLinear(*p, worldLinear_);
    stale_ = static_cast<uint8_t>((stale_ & ~(kPoseStale | kDrivenAbove)) | DrivenAboveOf(p));
}

bool Transform::ChainLinear(const Transform& parent, glm::mat3& linear) const {
    if (IsIdentity(localRotation_) && IsUnit(localScale_)) {
        linear = parent.worldLinear_;
        return parent.worldLinearIdentity_;
    }
    const glm::mat3& mine = LocalLinear();
    linear = parent.worldLinearIdentity_ ? mine : parent.worldLinear_ * mine;
    return false;
}

glm::vec3 Transform::PeekStalePosition() const {
    TakeDrivenAbove();
    if (!(stale_ & kPoseStale)) return worldPosition_;
    const Transform* p = parent();
    // Values still to be written take the full read (a walker, a gate arm), which writes them.
    if ((deferred_ & kAllDeferred) || (p && (p->deferred_ & kAllDeferred))) return position();
    if (!p) return localPosition_;
    if (!(p->stale_ & kPoseStale))
        return PlaceIn(p->worldPosition_, p->worldLinear_, p->worldLinearIdentity_, localPosition_);
    // A stale parent under a fresh one (a marker of a car that moved): its pose worked out in passing.
    const Transform* g = p->parent();
    if (!g || (g->stale_ & kPoseStale)) return position();
    glm::mat3 parentLinear;
    const bool parentIdentity = p->ChainLinear(*g, parentLinear);
    const glm::vec3 parentPosition =
        PlaceIn(g->worldPosition_, g->worldLinear_, g->worldLinearIdentity_, p->localPosition_);
    return PlaceIn(parentPosition, parentLinear, parentIdentity, localPosition_);
}

const glm::mat3& Transform::LocalLinear() const {
    if (!localLinearValid_) {
        localLinear_ = LinearOf(localRotation_, localScale_);
        localLinearValid_ = true;
    }
    return localLinear_;
}

void Transform::RefreshMatrix() const {
    Settle(kAllDeferred);
    const Transform* p = parent();
    const glm::mat4 local = FastLocalMatrix(localPosition_, localRotation_, localScale_);
    // The drivers above were asked by the read that led here.
    if (p && (p->stale_ & kMatrixStale)) p->RefreshMatrix();
    worldMatrix_ = (p ? p->worldMatrix_ : glm::mat4(1.0f)) * local;
    stale_ = static_cast<uint8_t>((stale_ & ~(kMatrixStale | kDrivenAbove)) | DrivenAboveOf(p));
}

void Transform::SetPosition(const glm::vec3& world) {
    const Transform* p = parent();
    SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(const glm::quat& world) {
    const Transform* p = parent();
    SetLocalRotation(p ? glm::inverse(p->rotation()) * world : world);
}

glm::vec3 Transform::localEulerAngles() const {
    return EulerFromQuat(localRotation());
}

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    SetLocalRotation(QuatFromEuler(degrees));
}

void Transform::Translate(const glm::vec3& ownAxes) {
    Settle(kDeferredPosition);
    const glm::vec3 worldDelta = rotation() * ownAxes;
    const Transform* p = parent();
    if (!p) {
        SetLocalPosition(localPosition_ + worldDelta);
        return;
    }
    // The parent is up to date: reading this transform's rotation refreshed the chain above it.
    const glm::vec3 inParent =
        p->worldRotationIdentity_ ? worldDelta : glm::inverse(p->worldRotation_) * worldDelta;
    SetLocalPosition(localPosition_ + (p->worldScaleUnit_ ? inParent : inParent / p->worldScale_));
}

glm::mat4 Transform::LocalMatrix() const {
    Settle(kAllDeferred);
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    FreshPose();
    return PlaceIn(worldPosition_, worldLinear_, worldLinearIdentity_, local);
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    Settle(kAllDeferred);
    const Transform* p = parent();
    const glm::vec3 inParent = p ? p->InverseTransformPoint(world) : world;
    glm::vec3 mine = inParent - localPosition_;
    if (!IsIdentity(localRotation_)) mine = glm::inverse(localRotation_) * mine;
    return IsUnit(localScale_) ? mine : mine / localScale_;
}

}  // namespace tk
