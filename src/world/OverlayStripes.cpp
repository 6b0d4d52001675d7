#include "world/OverlayStripes.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/render/MeshRenderer.h"

namespace tk {

// Every lane of the shown map has its stripes, and their overlay is idle nearly always: the check
// stays small, and the placing stands apart from it.
void OverlayStripes::LateUpdate() {
    if (!overlay || stripes.empty()) return;
    const float alpha = std::min(1.0f, overlay->material.color.a * alphaScale);
    // The offset is looked up only once it has been set again.
    const uint32_t writes = overlay->material.TextureOffsetWrites();
    if (alpha == shownAlpha_ && overlay == shownFor_ && writes == shownWrites_) return;
    Show(alpha, writes);
}

void OverlayStripes::Show(float alpha, uint32_t writes) {
    shownFor_ = overlay;
    shownWrites_ = writes;
    const float offset = overlay->material.GetTextureOffset("_BaseMap").y;
    if (alpha == shownAlpha_ && offset == shownOffset_) return;
    shownAlpha_ = alpha;
    shownOffset_ = offset;
    const float span = tile * static_cast<float>(stripes.size());
    // A texture scrolled by −v shows its pattern moved by +v tiles.
    const float shift = std::fmod(-offset, 1.0f) * tile;
    for (std::size_t i = 0; i < stripes.size(); ++i) {
        MeshRenderer* stripe = stripes[i];
        const float x = std::fmod(static_cast<float>(i) * tile + shift + span, span);
        const glm::vec3& at = stripe->transform().localPosition();
        stripe->transform().SetLocalPosition({startX + x, at.y, at.z});
        stripe->material.color.a = alpha;
    }
}

}  // namespace tk
