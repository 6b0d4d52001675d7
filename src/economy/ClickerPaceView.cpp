/*
 * Mirrors the polled tap state onto button and badge.
 */
#include "economy/ClickerPaceView.h"

#include "economy/BonusMultipliers.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"

namespace tk {

void ClickerPaceView::Update() {
    // Without multipliers this is false, which also clears glow and badge.
    const bool doubled = multipliers && multipliers->ClickMultActive();
    if (button) button->highlighted = doubled;
    if (badge && badge->activeSelf() != doubled) badge->SetActive(doubled);
}

}  // namespace tk
