/*
 * Turns an animator's clip name and clip time into a paint effect, computed afresh on each call
 * with no state kept between calls.
 */
#include "render/AnimatorClips.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Animator.h"
#include "engine/ui/RiseClip.h"

namespace tk {

namespace {
constexpr float kRiseHeight = RiseClip::kHeight;
constexpr float kRiseFade = RiseClip::kFadeSeconds;
constexpr float kRiseShown = RiseClip::kShownSeconds;
constexpr float kPulseSeconds = 0.4f;
constexpr float kPulseScale = 1.15f;
}  // namespace

ClipPose PoseForClip(const Animator& animator, const glm::vec4& rect) {
    ClipPose pose;
    const float t = animator.clipTime();
    if (animator.clip == "rise") {
        // Written as a negation so that a NaN time also counts as not shown.
        if (!(t >= 0.0f) || t > kRiseShown) {
            pose.hidden = true;
            return pose;
        }
        const float k = std::min(t / kRiseFade, 1.0f);
        // Quick at first and settling, like something let go; it stays readable most of the way up.
        pose.effect.translate = {0.0f, kRiseHeight * (1.0f - (1.0f - k) * (1.0f - k))};
        // Fades slowly at first: at k = 0.5 the label has risen 75% of the way and is still 75%
        // opaque.
        pose.effect.alpha = 1.0f - k * k;
        return pose;
    }
    if (animator.clip == "pulse") {
        if (!(t >= 0.0f) || t >= kPulseSeconds) return pose;
        const float k = std::sin(3.14159265f * t / kPulseSeconds);
        const float s = 1.0f + (kPulseScale - 1.0f) * k;
        const glm::vec2 centre{rect.x + rect.z * 0.5f, rect.y + rect.w * 0.5f};
        pose.effect.scale = s;
        // Scaling moves the centre too, and this moves it back: at scale 1.15 a centre at x = 100
        // lands on 115, and the offset is -15.
        pose.effect.translate = centre * (1.0f - s);
    }
    return pose;
}

}  // namespace tk
