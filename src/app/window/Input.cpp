/*
 * Turns SDL mouse, finger and key events into button presses on an interface tree. A pointer press
 * is converted to reference coordinates, may be spent on closing a panel, and otherwise goes to
 * the topmost object under the point. The button that took the press is kept in `held_` across
 * events until a release event or the next press lets it go. PressAt is a shorter path that closes
 * no panel, holds nothing and shows no refusal.
 */
#include "app/window/Input.h"

#include <SDL.h>

#include "app/window/Letterbox.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/ClosesOnOutsidePress.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace tk {

namespace {

// Children are searched before the object itself, last one first, because later ones are drawn on
// top. The object's own rectangle is tested only after them, so a child that sticks out of its
// parent can still be hit. An inactive object takes its whole subtree out of the search.
GameObject* HitTest(GameObject& object, glm::vec2 point) {
    if (!object.activeSelf()) return nullptr;
    const auto& children = object.children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (GameObject* hit = HitTest(**it, point)) return hit;
    const auto* rect = object.GetComponent<RectTransform>();
    if (!rect || !rect->Contains(point)) return nullptr;
    // Whether the button can be pressed is not asked here: an unusable one still stops the search,
    // so the press does not fall through to whatever lies beneath.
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
    // The rectangle is required here because PressDownAt uses it without a null check.
    if (object.GetComponent<ClosesOnOutsidePress>() && object.GetComponent<RectTransform>()) return &object;
    return nullptr;
}

}  // namespace

PressDown PressDownAt(GameObject& canvas, glm::vec2 referencePoint) {
    PressDown result;
    if (!canvas.activeInHierarchy()) return result;
    // Only the topmost closing panel is asked. With the point inside it, the press goes on to the
    // ordinary hit test and panels further down stay open.
    if (GameObject* panel = TopClosingPanel(canvas)) {
        if (!panel->GetComponent<RectTransform>()->Contains(referencePoint)) {
            panel->SetActive(false);
            result.closedPanel = panel;
            return result;
        }
    }
    GameObject* target = FindPressTarget(canvas, referencePoint);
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
    // HitTest looks at activeSelf from the canvas downwards, so inactive ancestors of the canvas
    // have to be caught here.
    if (!canvas.activeInHierarchy()) return nullptr;
    return HitTest(canvas, referencePoint);
}

bool PressAt(GameObject& canvas, glm::vec2 referencePoint) {
    GameObject* target = FindPressTarget(canvas, referencePoint);
    if (!target) return false;
    Button* button = target->GetComponent<Button>();
    return button && button->CanPress() && button->Press();
}

bool Input::PressAtPixel(GameObject& canvas, const Letterbox& box, glm::vec2 pixel) {
    const glm::vec2 reference = box.PixelToReference(pixel);
    // A tap on the bars beside the screen is a tap on nothing.
    if (!Letterbox::InsideReference(reference)) return false;
    // Must come before PressDownAt: if the same button is pressed again, letting go afterwards
    // would undo its new hold.
    Release();
    const PressDown down = PressDownAt(canvas, reference);
    held_ = down.held;
    return down.pressed;
}

void Input::Release() {
    if (held_) held_->Hold(false);
    held_ = nullptr;
}

// The panel flags hold back presses only. Releases get through regardless, so a button held before
// the panel took the pointer does not stay held.
InputResult Input::Handle(const SDL_Event& event, const Letterbox& box, GameObject& canvas,
                          bool panelTakesPointer, bool panelTakesKeys) {
    InputResult result;
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            if (panelTakesPointer) break;
            // SDL gives the mouse in points: at 2 pixels per point, (100, 200) becomes pixel (200,
            // 400).
            result.pressed = PressAtPixel(
                canvas, box,
                glm::vec2(static_cast<float>(event.button.x), static_cast<float>(event.button.y)) *
                    box.pixelsPerPoint());
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            Release();
            break;
        case SDL_FINGERUP:
            Release();
            break;
        case SDL_KEYUP:
            if (event.key.keysym.sym == SDLK_SPACE) Release();
            break;
        case SDL_FINGERDOWN: {
            if (panelTakesPointer) break;
            // Finger positions are fractions of the window.
            const glm::vec2 output(box.outputPixels());
            // On a 900 × 1600 output, a finger at (0.5, 0.25) lands on pixel (450, 400).
            result.pressed = PressAtPixel(canvas, box, glm::vec2(event.tfinger.x, event.tfinger.y) * output);
            break;
        }
        case SDL_KEYDOWN:
            if (event.key.keysym.sym == SDLK_F1) {
                result.toggleDebugPanel = true;
            } else if (event.key.keysym.sym == SDLK_ESCAPE) {
                result.closeDebugPanel = true;
            } else if (event.key.keysym.sym == SDLK_SPACE && !event.key.repeat && !panelTakesKeys) {
                // Held down, the key would tap 30 times a second: one press per stroke, like a finger.
                if (GameObject* object = canvas.FindDescendant(kSpaceButtonName))
                    if (Button* button = object->GetComponent<Button>()) {
                        Release();
                        if (button->CanPress()) {
                            button->Hold(true);
                            held_ = button;
                        } else {
                            button->Refuse();
                        }
                        result.pressed = button->Press();
                    }
            }
            break;
        default:
            break;
    }
    return result;
}

}  // namespace tk
