#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace tk {

// The directions round shapes of the interface are made of, worked out once for every number of
// segments Painter uses instead of with a sine and a cosine per point and frame: the interface has
// hundreds of rounded buttons, badges and bars. The same float arithmetic as working them out on
// the spot, so the same points.
class UnitCircle {
  public:
    static constexpr int kMinSegments = 3;  // per quarter turn, as Painter::SegmentsFor allows
    static constexpr int kMaxSegments = 24;

    static const UnitCircle& Get();

    // A rounded rectangle's four quarter arcs, `segments` steps each, both ends included: corner c
    // (bottom right, top right, top left, bottom left) runs on from (c - 1) quarter turns.
    // 4 * (segments + 1) directions; `segments` is clamped to the range above.
    const glm::vec2* Corners(int segments) const;
    // A whole turn in 4 * segments steps from angle 0.
    const glm::vec2* Turn(int segments) const;

  private:
    UnitCircle();

    std::vector<std::vector<glm::vec2>> corners_;
    std::vector<std::vector<glm::vec2>> turns_;
};

}  // namespace tk
