#include "render/Pointer.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/PressTargets.h"
#include "render/ScreenFit.h"

namespace tk {

bool Pointer::Down(GameObject& canvas, const ScreenFit& box, glm::vec2 pixel) {
    const glm::vec2 reference = box.PixelToReference(pixel);
    if (!box.Inside(reference)) return false;
    Up();
    const PressDown down = PressDownAt(canvas, reference);
    held_ = down.held;
    return down.pressed;
}

bool Pointer::KeyDown(GameObject& canvas, std::string_view buttonName) {
    GameObject* object = canvas.FindDescendant(buttonName);
    Button* button = object ? object->GetComponent<Button>() : nullptr;
    if (!button) return false;
    Up();
    if (button->CanPress()) {
        button->Hold(true);
        held_ = button;
    } else {
        button->Refuse();
    }
    return button->Press();
}

void Pointer::Up() {
    if (held_) held_->Hold(false);
    held_ = nullptr;
}

}  // namespace tk
