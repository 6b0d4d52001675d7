#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace tk {

class Button;
class GameObject;
class RectTransform;
class Slider;
class World;

// Anchors and pivots used all over the interface.
inline constexpr glm::vec2 kCentre{0.5f, 0.5f};
inline constexpr glm::vec2 kTop{0.5f, 1.0f};
inline constexpr glm::vec2 kBottom{0.5f, 0.0f};

// Small helpers that lay out interface objects the way an editor would: each object is placed by
// an anchor in its parent's rectangle, an offset from it and a size.
class UiBuilder {
  public:
    explicit UiBuilder(World& world) : world_(world) {}

    GameObject* Node(GameObject* parent, std::string name, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size,
                     glm::vec2 pivot = {0.5f, 0.5f});
    GameObject* Panel(GameObject* parent, std::string name, glm::vec2 anchor, glm::vec2 offset,
                      glm::vec2 size, Color color, ImageShape shape = ImageShape::RoundedRect);
    Text* Label(GameObject* parent, std::string name, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size,
                std::string text, float fontSize, Color color = Color{1, 1, 1, 1},
                TextAlign align = TextAlign::Center, bool bold = false);
    Image* Icon(GameObject* parent, std::string name, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size,
                std::string icon, Color color = Color{1, 1, 1, 1});
    Button* ButtonObject(GameObject* parent, std::string name, glm::vec2 anchor, glm::vec2 offset,
                         glm::vec2 size, Color color, ImageShape shape = ImageShape::RoundedRect);
    // A node over the whole of its parent that keeps covering it when the screen changes shape.
    GameObject* Layer(GameObject* parent, std::string name);
    // A full-screen shade that stops every touch; it reaches past the safe area to the glass.
    Image* Dimmer(GameObject* parent, Color color);
    Slider* Bar(GameObject* parent, std::string name, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size,
                Color fill);

  private:
    World& world_;
};

}  // namespace tk
