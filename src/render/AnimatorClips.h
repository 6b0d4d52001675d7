#pragma once

#include <glm/glm.hpp>

#include "render/Painter.h"

namespace tk {

class Animator;

// What an animator's clip does to its object (and children) right now, as a paint effect in the
// coordinates of the reference screen. The clips, by name:
//   "rise"  the floating income label: rises 60 units and fades out over 1 s of clip time; not shown
//           before its first trigger or once 1.2 s have passed
//   "pulse" scale 1 → 1.15 → 1 over 0.4 s about the centre of the object's rectangle
// Any other clip leaves the object as it is. `rect` is the object's rectangle (x, y, w, h).
struct ClipPose {
    PaintEffect effect;
    bool hidden = false;
};
ClipPose PoseForClip(const Animator& animator, const glm::vec4& rect);

}  // namespace tk
