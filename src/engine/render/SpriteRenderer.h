#pragma once

#include <string>

#include "engine/Color.h"
#include "engine/Component.h"

namespace tk {

// A flat picture in the world (a sign, a glow disc), facing up.
class SpriteRenderer : public Component {
  public:
    Color color{1, 1, 1, 1};
    std::string sprite;  // the renderer's name for the picture
};

}  // namespace tk
