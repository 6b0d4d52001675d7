#pragma once

#include <cstddef>

#include <glm/glm.hpp>

#include "engine/Component.h"

namespace tk {

class GameObject;
class Text;

// A label that stands beside its icon while its text is short, and takes the icon's room, the
// icon hidden, once the text is longer than the room beside it holds: a money text never runs
// into its coin, however large the amount. Decided by the length of the text, so that the same
// text always looks the same.
class TextBesideIcon : public Component {
  public:
    Text* label = nullptr;
    GameObject* icon = nullptr;
    std::size_t longestBeside = 6;  // characters that read at full size beside the icon
    // The label's box (anchored position and size) beside the icon, and over the whole row.
    glm::vec2 besideOffset{0.0f}, besideSize{0.0f};
    glm::vec2 wholeOffset{0.0f}, wholeSize{0.0f};

    void LateUpdate() override;
    bool IconShown() const { return iconShown_; }

  private:
    bool iconShown_ = true;
    bool placed_ = false;
};

}  // namespace tk
