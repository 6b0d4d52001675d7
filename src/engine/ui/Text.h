#pragma once

#include <string>

#include "engine/Color.h"
#include "engine/Component.h"

namespace tk {

enum class TextAlign { Left, Center, Right };

// A label. With richText, <b>…</b>, <color=#rrggbb>…</color> and <size=n>…</size> tags style runs.
class Text : public Component {
  public:
    std::string text;
    float fontSize = 36.0f;
    Color color{1, 1, 1, 1};
    TextAlign align = TextAlign::Center;
    bool richText = true;
    bool bold = false;

    // The text without rich-text tags: what a reader sees.
    std::string PlainText() const;
};

}  // namespace tk
