/*
 * Turns a touch, click or key stroke into at most one held button: either kind of press releases
 * the previous button before it looks for a new one, and keeps what it found until Up.
 */
#include "render/Pointer.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusRing.h"
#include "engine/ui/KeyHandler.h"
#include "engine/ui/PressTargets.h"
#include "render/ScreenFit.h"

namespace tk {

bool Pointer::Down(GameObject& canvas, const ScreenFit& box, glm::vec2 pixel) {
    const glm::vec2 reference = box.PixelToReference(pixel);
    // Returning before Up means a press outside the screen leaves a button that is already held as
    // it is.
    if (!box.Inside(reference)) return false;
    Up();
    if (FocusRing* ring = canvas.world().GetService<FocusRing>()) ring->Clear();
    const PressDown down = PressDownAt(canvas, reference);
    held_ = down.held;
    return down.pressed;
}

bool Pointer::KeyDown(GameObject& canvas, const KeyPress& press) {
    KeyHandler* handler = canvas.world().GetService<KeyHandler>();
    if (!handler) return false;
    Up();
    const PressDown down = handler->PressKey(press);
    held_ = down.held;
    return down.pressed;
}

void Pointer::Up() {
    if (held_) held_->Hold(false);
    held_ = nullptr;
}

}  // namespace tk
