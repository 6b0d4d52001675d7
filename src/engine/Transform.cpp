#include "engine/Transform.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/GameObject.h"

namespace tk {

namespace {
// Most nodes of the scene (groups, lanes, markers) are neither rotated nor scaled; skipping the
// identity arithmetic makes the world poses of the cars several times cheaper.
bool IsIdentity(const glm::quat& q) { return q.w == 1.0f && q.x == 0.0f && q.y == 0.0f && q.z == 0.0f; }
bool IsUnit(const glm::vec3& s) { return s.x == 1.0f && s.y == 1.0f && s.z == 1.0f; }

float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0) d += 360.0f;
    // Values that round to 360 read as 0, as a full turn should.
    if (d >= 360.0f - 1e-4f) d = 0.0f;
    return d;
}
}  // namespace

glm::quat QuatFromEuler(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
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

Transform* Transform::parent() const {
    GameObject* p = owner_->parent();
    return p ? &p->transform : nullptr;
}

glm::vec3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(const glm::vec3& world) {
    const Transform* p = parent();
    localPosition = p ? p->InverseTransformPoint(world) : world;
}


glm::quat Transform::rotation() const {
    glm::quat q = localRotation;
    for (const Transform* t = parent(); t; t = t->parent())
        if (!IsIdentity(t->localRotation)) q = t->localRotation * q;
    return q;
}

void Transform::SetRotation(const glm::quat& world) {
    const Transform* p = parent();
    localRotation = p ? glm::inverse(p->rotation()) * world : world;
}

glm::vec3 Transform::lossyScale() const {
    glm::vec3 s = localScale;
    for (const Transform* t = parent(); t; t = t->parent())
        if (!IsUnit(t->localScale)) s *= t->localScale;
    return s;
}

glm::vec3 Transform::localEulerAngles() const { return EulerFromQuat(localRotation); }

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { localRotation = QuatFromEuler(degrees); }

void Transform::Translate(const glm::vec3& ownAxes) {
    const glm::vec3 worldDelta = rotation() * ownAxes;
    const Transform* p = parent();
    if (!p) {
        localPosition += worldDelta;
        return;
    }
    const glm::quat up = p->rotation();
    const glm::vec3 inParent = IsIdentity(up) ? worldDelta : glm::inverse(up) * worldDelta;
    const glm::vec3 scale = p->lossyScale();
    localPosition += IsUnit(scale) ? inParent : inParent / scale;
}

glm::mat4 Transform::LocalMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition);
    m *= glm::mat4_cast(localRotation);
    return glm::scale(m, localScale);
}

glm::mat4 Transform::WorldMatrix() const {
    const Transform* p = parent();
    return p ? p->WorldMatrix() * LocalMatrix() : LocalMatrix();
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    glm::vec3 p = local;
    for (const Transform* t = this; t; t = t->parent()) {
        if (!IsUnit(t->localScale)) p *= t->localScale;
        if (!IsIdentity(t->localRotation)) p = t->localRotation * p;
        p += t->localPosition;
    }
    return p;
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    const Transform* p = parent();
    const glm::vec3 inParent = p ? p->InverseTransformPoint(world) : world;
    glm::vec3 mine = inParent - localPosition;
    if (!IsIdentity(localRotation)) mine = glm::inverse(localRotation) * mine;
    return IsUnit(localScale) ? mine : mine / localScale;
}

}  // namespace tk
