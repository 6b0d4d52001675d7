#include "engine/ui/EscapePress.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CloseButton.h"
#include "engine/ui/ClosesOnOutsidePress.h"
#include "engine/ui/RectTransform.h"

namespace tk {

namespace {

// The close button or closing panel in front, in reverse drawing order: a child before its parent.
GameObject* FrontmostToPutAway(GameObject& canvas, GameObject& object) {
    if (!object.activeSelf()) return nullptr;
    const auto& children = object.children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (GameObject* found = FrontmostToPutAway(canvas, **it)) return found;
    if (object.GetComponent<CloseButton>() && object.GetComponent<Button>() && PressReaches(canvas, object))
        return &object;
    if (object.GetComponent<ClosesOnOutsidePress>() && object.GetComponent<RectTransform>()) return &object;
    return nullptr;
}

}  // namespace

PressDown PressEscape(GameObject& canvas) {
    if (!canvas.activeInHierarchy()) return {};
    GameObject* target = FrontmostToPutAway(canvas, canvas);
    if (!target) return {};
    if (target->GetComponent<CloseButton>()) {
        const std::optional<glm::vec2> aim = AimPoint(canvas, *target);
        return aim ? PressDownAt(canvas, *aim) : PressDown{};
    }
    // What a press outside the panel does, without a point to press at.
    target->SetActive(false);
    PressDown result;
    result.closedPanel = target;
    return result;
}

}  // namespace tk
