#pragma once

#include <cstdint>
#include <vector>

#include "engine/Component.h"

namespace tk {

class MeshRenderer;

// The pattern of a lane's traffic overlay: stripes that follow the overlay's texture offset and
// its colour, spaced one texture tile apart along local x (the road), so a scroll of the texture
// shows as stripes running toward the gate.
class OverlayStripes : public Component {
  public:
    // Set by the scene.
    const MeshRenderer* overlay = nullptr;
    std::vector<MeshRenderer*> stripes;
    float tile = 12.0f;   // world units per texture tile
    float startX = 0.0f;  // the first stripe at offset 0
    float alphaScale = 1.6f;

    void LateUpdate() override;

  private:
    [[gnu::noinline]] void Show(float alpha, uint32_t writes);

    float shownAlpha_ = -1.0f;
    float shownOffset_ = 0.0f;
    // The overlay shownOffset_ was read from, and its count of offsets set then.
    const MeshRenderer* shownFor_ = nullptr;
    uint32_t shownWrites_ = 0;
};

}  // namespace tk
