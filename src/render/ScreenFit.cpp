/*
 * Relates output pixels, whose rows run down from the top, to interface units, whose y runs up
 * from the bottom, through one scale taken from the screen's shape.
 */
#include "render/ScreenFit.h"

#include <algorithm>

namespace tk {

ScreenFit ScreenFit::Fit(glm::ivec2 outputPixels, glm::ivec2 windowPoints, glm::vec4 safeInsetPoints) {
    ScreenFit fit;
    fit.output_ = glm::max(outputPixels, glm::ivec2(0));
    // An output 1440 pixels wide in a window of 720 points gives 2 pixels per point.
    fit.pixelsPerPoint_ = windowPoints.x > 0 && outputPixels.x > 0
                              ? static_cast<float>(outputPixels.x) / static_cast<float>(windowPoints.x)
                              : 1.0f;
    // A minimised window reports 0 × 0; the maths must stay finite until it comes back.
    const glm::vec2 points = glm::max(glm::vec2(fit.output_) / fit.pixelsPerPoint_, glm::vec2(1.0f));
    fit.shape_ = ScreenShape::ForPoints(points, fit.pixelsPerPoint_, safeInsetPoints);
    fit.scale_ = fit.shape_.pixelsPerUnit;
    return fit;
}

ScreenFit ScreenFit::Of(const ScreenShape& shape) {
    ScreenFit fit;
    fit.shape_ = shape;
    fit.output_ = glm::max(shape.Pixels(), glm::ivec2(1));
    // PixelToReference divides by the scale, so it is kept above zero.
    fit.scale_ = std::max(1e-3f, shape.pixelsPerUnit);
    fit.pixelsPerPoint_ = shape.pointsPerUnit > 0.0f ? fit.scale_ / shape.pointsPerUnit : 1.0f;
    return fit;
}

ScreenFit ScreenFit::Reference() {
    const glm::ivec2 size(ScreenShape::kReference);
    return Fit(size, size);
}

ClipRect ScreenFit::viewport() const {
    return {0, 0, output_.x, output_.y};
}

glm::vec2 ScreenFit::PixelToReference(glm::vec2 p) const {
    // With a height of 1280 units and a scale of 2, pixel row 0 maps to y = 1280 and row 2560 to y
    // = 0.
    return {p.x / scale_, shape_.size.y - p.y / scale_};
}

bool ScreenFit::Inside(glm::vec2 r) const {
    return r.x >= 0 && r.y >= 0 && r.x <= shape_.size.x && r.y <= shape_.size.y;
}

}  // namespace tk
