#pragma once

#include <glm/glm.hpp>

#include "app/window/DrawList.h"
#include "engine/Camera.h"

namespace tk {

// Fits the 720 × 1280 reference screen (origin bottom left, y up) into a window of any size and
// pixel density: as large as it goes, centred, with bars on the two spare sides.
//
// Two kinds of window coordinates meet here: points (what SDL reports for the window size and
// the mouse) and pixels (what the renderer draws into). On a high-density screen a point is
// several pixels, so we render in pixels and convert input from points ourselves.
class Letterbox {
  public:
    // `outputPixels`: SDL_GetRendererOutputSize; `windowPoints`: SDL_GetWindowSize.
    static Letterbox Fit(glm::ivec2 outputPixels, glm::ivec2 windowPoints);
    // An offscreen target of exactly the reference size: one pixel per unit.
    static Letterbox Reference();

    float scale() const { return scale_; }        // pixels per reference unit
    glm::vec2 offset() const { return offset_; }  // pixel of the reference screen's top-left corner
    glm::ivec2 outputPixels() const { return output_; }
    float pixelsPerPoint() const { return pixelsPerPoint_; }
    // The pixel rectangle the reference screen covers.
    ClipRect viewport() const;

    // Inline: the interface converts every corner of every shape it draws.
    glm::vec2 ReferenceToPixel(glm::vec2 r) const {
        return {offset_.x + r.x * scale_, offset_.y + (Camera::kScreenHeight - r.y) * scale_};
    }
    glm::vec2 PixelToReference(glm::vec2 pixel) const;
    glm::vec2 WindowPointToReference(glm::vec2 point) const {
        return PixelToReference(point * pixelsPerPoint_);
    }
    static bool InsideReference(glm::vec2 reference);

  private:
    glm::ivec2 output_{720, 1280};
    float pixelsPerPoint_ = 1.0f;
    float scale_ = 1.0f;
    glm::vec2 offset_{0.0f};
};

}  // namespace tk
