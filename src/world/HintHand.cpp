/*
 * Swings the object's anchored position between its starting point and an offset of (-18, -26),
 * 0.45 seconds each way, without end.
 */
#include "world/HintHand.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"

namespace tk {

void HintHand::Start() {
    auto* rect = gameObject().GetComponent<RectTransform>();
    if (!rect) return;
    const glm::vec2 rest = rect->anchoredPosition();
    world()
        .tweens()
        .AnchorPos(*rect, rest + glm::vec2(-18.0f, -26.0f), 0.45f)
        .SetEase(Ease::OutSine)
        .SetLoops(-1, LoopType::Yoyo);
}

}  // namespace tk
