/*
 * Switches a sprite on at each tap and off again when the inherited timer runs out.
 */
#include "world/ClickAnimation_Car.h"

#include "engine/render/SpriteRenderer.h"

namespace tk {

void ClickAnimation_Car::OnClick() {
    RestartShowTime();
    if (spriteRenderer) spriteRenderer->SetEnabled(true);
}

void ClickAnimation_Car::OnClickTimeFinished() {
    if (spriteRenderer) spriteRenderer->SetEnabled(false);
}

}  // namespace tk
