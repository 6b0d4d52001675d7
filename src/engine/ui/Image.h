#pragma once

#include <string>

#include "engine/Color.h"
#include "engine/Component.h"

namespace tk {

// Frame: only the outline of the rounded rectangle, `lineWidth` thick, drawn inside its edges.
enum class ImageShape { Rect, RoundedRect, Circle, Icon, Frame };

// A coloured shape, or a named icon that the renderer knows how to draw.
class Image : public Component {
  public:
    Color color{1, 1, 1, 1};
    ImageShape shape = ImageShape::RoundedRect;
    std::string icon;  // for ImageShape::Icon: "ad", "coin", "lock", "warning", ...
    float cornerRadius = 16.0f;
    float lineWidth = 6.0f;      // for ImageShape::Frame
    bool raycastTarget = false;  // a full-screen dimmer blocks presses beneath it
};

}  // namespace tk
