#include "world/OverlayStripes.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/render/MeshRenderer.h"

namespace tk {

void OverlayStripes::LateUpdate() {
    if (!overlay || stripes.empty()) return;
    const float alpha = std::min(1.0f, overlay->material.color.a * alphaScale);
    const float offset = overlay->material.GetTextureOffset("_BaseMap").y;
    if (alpha == shownAlpha_ && offset == shownOffset_) return;  // an idle overlay costs nothing more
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
