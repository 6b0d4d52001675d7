/*
 * Works out the scale and offset that centre the reference screen in the output, and uses them to
 * convert pixels back to reference units. Fit sets every field, and the other conversions only
 * read them.
 */
#include "app/window/Letterbox.h"

#include <algorithm>
#include <cmath>

#include "engine/Camera.h"

namespace tk {

namespace {
constexpr float kWidth = Camera::kScreenWidth;
constexpr float kHeight = Camera::kScreenHeight;
// A minimised window reports 0 × 0; the maths must stay finite until it comes back.
constexpr float kMinScale = 1e-3f;
}  // namespace

Letterbox Letterbox::Fit(glm::ivec2 outputPixels, glm::ivec2 windowPoints) {
    Letterbox box;
    box.output_ = glm::max(outputPixels, glm::ivec2(0));
    box.pixelsPerPoint_ = windowPoints.x > 0 && outputPixels.x > 0
                              ? static_cast<float>(outputPixels.x) / static_cast<float>(windowPoints.x)
                              : 1.0f;
    const glm::vec2 out(box.output_);
    // The tighter side decides: a 1440 × 1280 output allows 2 across but 1 down, so the scale is 1
    // and each side bar is 360 pixels wide.
    box.scale_ = std::max(kMinScale, std::min(out.x / kWidth, out.y / kHeight));
    box.offset_ = (out - glm::vec2(kWidth, kHeight) * box.scale_) * 0.5f;
    return box;
}

Letterbox Letterbox::Reference() {
    return Fit({static_cast<int>(kWidth), static_cast<int>(kHeight)},
               {static_cast<int>(kWidth), static_cast<int>(kHeight)});
}

ClipRect Letterbox::viewport() const {
    const int x = static_cast<int>(std::lround(offset_.x));
    const int y = static_cast<int>(std::lround(offset_.y));
    const int right = static_cast<int>(std::lround(offset_.x + kWidth * scale_));
    const int bottom = static_cast<int>(std::lround(offset_.y + kHeight * scale_));
    return {x, y, std::max(0, right - x), std::max(0, bottom - y)};
}

// Pixel y grows downwards and reference y upwards, hence the subtraction from the height. Fit
// keeps the scale above zero, so the division stays finite.
glm::vec2 Letterbox::PixelToReference(glm::vec2 p) const {
    return {(p.x - offset_.x) / scale_, kHeight - (p.y - offset_.y) / scale_};
}

bool Letterbox::InsideReference(glm::vec2 r) {
    return r.x >= 0 && r.y >= 0 && r.x <= kWidth && r.y <= kHeight;
}

}  // namespace tk
