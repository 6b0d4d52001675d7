#pragma once

#include "engine/Component.h"
#include "engine/render/Material.h"

namespace tk {

enum class MeshShape { Box, Wedge, Cylinder, Quad };

// A flat-shaded low-poly shape: a unit shape (centred, 1 unit each way) drawn through the
// object's world transform, so the transform's scale gives its size.
class MeshRenderer : public Component {
  public:
    MeshShape shape = MeshShape::Box;
    Material material;
    bool visible = true;
    // Extra brightness added while an effect lights the mesh up (0 = none).
    float glow = 0.0f;
};

}  // namespace tk
