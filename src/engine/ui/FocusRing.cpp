#include "engine/ui/FocusRing.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusOrder.h"
#include "engine/ui/PressTargets.h"
#include "engine/ui/RectTransform.h"

namespace tk {

void FocusRing::Move(bool forward) {
    if (!canvas) return;
    Follow();
    focused_ = NextFocus(*canvas, focused_, forward);
    Follow();
}

void FocusRing::Clear() {
    focused_ = nullptr;
    Follow();
}

void FocusRing::LateUpdate() {
    Follow();
}

void FocusRing::Follow() {
    // A button that turned unusable keeps the focus while it can be reached: Enter then shakes
    // it, as a tap would, and Tab goes on from its place.
    if (focused_ && !(canvas && PressReaches(*canvas, focused_->gameObject()))) focused_ = nullptr;
    if (!frame) return;
    auto* rect = frame->GetComponent<RectTransform>();
    const auto* target = focused_ ? focused_->gameObject().GetComponent<RectTransform>() : nullptr;
    if (!rect || !target) {
        if (frame->activeSelf()) frame->SetActive(false);
        return;
    }
    const glm::vec4 r = target->ScreenRect();
    const glm::vec2 size = glm::vec2(r.z, r.w) + glm::vec2(2.0f * margin);
    // Through SetSize, so that the frame's own parts stretch with it.
    rect->SetSize(size);
    rect->SetScreenPosition(glm::vec2(r.x, r.y) - glm::vec2(margin) + rect->pivot * size);
    if (!frame->activeSelf()) frame->SetActive(true);
}

}  // namespace tk
