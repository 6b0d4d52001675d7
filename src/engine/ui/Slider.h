/*
 * Holds a bar's fill fraction and its two colours. Writes go through SetValue, which clamps: 1.4
 * is stored as 1.
 */
#pragma once

#include <algorithm>

#include "engine/Color.h"
#include "engine/Component.h"

namespace tk {

// A bar filled from 0 to 1.
class Slider : public Component {
  public:
    float value() const { return value_; }
    void SetValue(float v) { value_ = std::clamp(v, 0.0f, 1.0f); }
    Color fillColor{0.3f, 0.8f, 0.3f, 1.0f};
    Color backColor{0.1f, 0.1f, 0.1f, 0.6f};

  private:
    float value_ = 0.0f;
};

}  // namespace tk
