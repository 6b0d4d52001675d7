#pragma once

#include <glm/glm.hpp>

#include "engine/ScreenShape.h"
#include "render/DrawList.h"

namespace tk {

// Fills a window of any size and pixel density with the game's screen: the screen is as many
// interface units as the window's shape holds (at least 720 × 1280, see ScreenShape), origin bottom
// left, y up, and covers every pixel: no bars.
//
// Two kinds of window coordinates meet here: points (what SDL reports for the window size and
// the mouse; CSS pixels in a page) and pixels (what the renderer draws into). On a high-density
// screen a point is several pixels, so we render in pixels and convert input from points ourselves.
class ScreenFit {
  public:
    // `outputPixels`: SDL_GetRendererOutputSize; `windowPoints`: SDL_GetWindowSize; the safe-area
    // insets (left, bottom, right, top) in points.
    static ScreenFit Fit(glm::ivec2 outputPixels, glm::ivec2 windowPoints,
                         glm::vec4 safeInsetPoints = glm::vec4(0));
    // An offscreen target of exactly the reference size: one pixel per unit.
    static ScreenFit Reference();
    // The pixels of a screen the game already knows the shape of (screenshots, the simulator).
    static ScreenFit Of(const ScreenShape& shape);

    float scale() const { return scale_; }  // pixels per interface unit
    glm::ivec2 outputPixels() const { return output_; }
    float pixelsPerPoint() const { return pixelsPerPoint_; }
    // The screen in interface units, with its unit's physical size and safe area.
    const ScreenShape& shape() const { return shape_; }
    glm::vec2 units() const { return shape_.size; }
    // The pixel rectangle the screen covers: the whole output.
    ClipRect viewport() const;

    // Inline: the interface converts every corner of every shape it draws.
    glm::vec2 ReferenceToPixel(glm::vec2 r) const { return {r.x * scale_, (shape_.size.y - r.y) * scale_}; }
    glm::vec2 PixelToReference(glm::vec2 pixel) const;
    glm::vec2 WindowPointToReference(glm::vec2 point) const {
        return PixelToReference(point * pixelsPerPoint_);
    }
    bool Inside(glm::vec2 reference) const;

  private:
    glm::ivec2 output_{720, 1280};
    float pixelsPerPoint_ = 1.0f;
    float scale_ = 1.0f;
    ScreenShape shape_{};
};

}  // namespace tk
