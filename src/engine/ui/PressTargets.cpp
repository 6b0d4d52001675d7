/*
 * Works out what a press at a point meets in the interface tree, and carries it out.
 * WherePressLands only looks: the topmost closing panel is asked first, and the hit test runs when
 * there is none or the point lies inside it. PressDownAt acts on that answer. AimPoint turns a
 * button into a point, so PressReaches and TapOn follow the same route as a finger.
 * FindPressTarget and PressAt use the hit test alone and take no account of closing panels.
 */
#include "engine/ui/PressTargets.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/ClosesOnOutsidePress.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace tk {

namespace {

// Children come before their parent, the last child first. A hidden object takes its whole subtree
// out, but a child is still tested where its parent's rectangle misses the point, so it may stick
// out of the parent.
GameObject* HitTest(GameObject& object, glm::vec2 point) {
    if (!object.activeSelf()) return nullptr;
    const auto& children = object.children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (GameObject* hit = HitTest(**it, point)) return hit;
    const auto* rect = object.GetComponent<RectTransform>();
    if (!rect || !rect->Contains(point)) return nullptr;
    // A button counts even while it cannot be pressed, so it still covers what lies beneath.
    if (object.GetComponent<Button>()) return &object;
    const auto* image = object.GetComponent<Image>();
    if (image && image->raycastTarget) return &object;
    return nullptr;
}

// The topmost shown panel that closes on outside presses, in drawing order reversed.
GameObject* TopClosingPanel(GameObject& object) {
    if (!object.activeSelf()) return nullptr;
    const auto& children = object.children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (GameObject* found = TopClosingPanel(**it)) return found;
    // Requiring a rectangle here lets WherePressLands use the panel's RectTransform without a null
    // check.
    if (object.GetComponent<ClosesOnOutsidePress>() && object.GetComponent<RectTransform>()) return &object;
    return nullptr;
}

}  // namespace

PressLanding WherePressLands(GameObject& canvas, glm::vec2 referencePoint) {
    PressLanding landing;
    if (!canvas.activeInHierarchy()) return landing;
    if (GameObject* panel = TopClosingPanel(canvas)) {
        // Only the topmost panel is asked: with two open, a press outside the upper one closes
        // that one and leaves the lower open.
        if (!panel->GetComponent<RectTransform>()->Contains(referencePoint)) {
            landing.closesPanel = panel;
            return landing;
        }
    }
    landing.target = HitTest(canvas, referencePoint);
    return landing;
}

PressDown PressDownAt(GameObject& canvas, glm::vec2 referencePoint) {
    PressDown result;
    const PressLanding landing = WherePressLands(canvas, referencePoint);
    if (landing.closesPanel) {
        landing.closesPanel->SetActive(false);
        result.closedPanel = landing.closesPanel;
        return result;
    }
    GameObject* target = landing.target;
    Button* button = target ? target->GetComponent<Button>() : nullptr;
    if (!button) return result;
    if (!button->CanPress()) {
        button->Refuse();
        result.refused = button;
        return result;
    }
    // Held before the handlers run: one of them may hide the button (a pop-up's close button).
    button->Hold(true);
    result.held = button;
    result.pressed = button->Press();
    return result;
}

GameObject* FindPressTarget(GameObject& canvas, glm::vec2 referencePoint) {
    if (!canvas.activeInHierarchy()) return nullptr;
    return HitTest(canvas, referencePoint);
}

bool PressAt(GameObject& canvas, glm::vec2 referencePoint) {
    GameObject* target = FindPressTarget(canvas, referencePoint);
    if (!target) return false;
    Button* button = target->GetComponent<Button>();
    return button && button->CanPress() && button->Press();
}

std::optional<glm::vec2> AimPoint(const GameObject& canvas, const GameObject& button) {
    if (!button.activeInHierarchy()) return std::nullopt;
    const auto* rect = button.GetComponent<RectTransform>();
    if (!rect) return std::nullopt;
    const glm::vec4 r = rect->ScreenRect();
    const glm::vec2 centre{r.x + r.z * 0.5f, r.y + r.w * 0.5f};
    const auto* screen = canvas.GetComponent<RectTransform>();
    if (screen && !screen->Contains(centre)) return std::nullopt;
    return centre;
}

bool PressReaches(const GameObject& canvas, const GameObject& button) {
    // When a panel would close first, target stays null and the comparison fails.
    const std::optional<glm::vec2> aim = AimPoint(canvas, button);
    // Only looking: WherePressLands changes nothing, it hands out what a press would change.
    return aim && WherePressLands(const_cast<GameObject&>(canvas), *aim).target == &button;
}

PressDown TapOn(GameObject& canvas, const GameObject& button) {
    const std::optional<glm::vec2> aim = AimPoint(canvas, button);
    if (!aim) return {};
    const PressDown down = PressDownAt(canvas, *aim);
    // PressDownAt leaves a pressed button held, so without this it would stay held after the tap.
    // The returned result still names it in held.
    if (down.held) down.held->Hold(false);
    return down;
}

}  // namespace tk
