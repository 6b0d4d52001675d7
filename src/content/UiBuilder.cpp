/*
 * Creates interface objects as children in the world and returns the piece a caller is likely to
 * set further, either the object or its main component. The helpers all go through Node, which
 * gives the object its RectTransform; Panel adds an Image to that, and ButtonObject adds a Button
 * to a Panel. The returned pointers are plain ones to objects created through the world, so
 * callers do not delete them.
 */
#include "content/UiBuilder.h"

#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace tk {

GameObject* UiBuilder::Node(GameObject* parent, std::string name, glm::vec2 anchor, glm::vec2 offset,
                            glm::vec2 size, glm::vec2 pivot) {
    GameObject* o = world_.CreateObject(std::move(name), parent);
    auto* rect = o->AddComponent<RectTransform>();
    rect->anchor = anchor;
    rect->pivot = pivot;
    rect->size = size;
    // The offset counts from the anchor point in the parent to this object's pivot. With the pivot
    // at its default centre, callers give the position of the middle and not of a corner.
    rect->SetAnchoredPosition(offset);
    return o;
}

GameObject* UiBuilder::Panel(GameObject* parent, std::string name, glm::vec2 anchor, glm::vec2 offset,
                             glm::vec2 size, Color color, ImageShape shape) {
    GameObject* o = Node(parent, std::move(name), anchor, offset, size);
    auto* image = o->AddComponent<Image>();
    image->color = color;
    image->shape = shape;
    return o;
}

Text* UiBuilder::Label(GameObject* parent, std::string name, glm::vec2 anchor, glm::vec2 offset,
                       glm::vec2 size, std::string text, float fontSize, Color color, TextAlign align,
                       bool bold) {
    GameObject* o = Node(parent, std::move(name), anchor, offset, size);
    auto* label = o->AddComponent<Text>();
    label->text = std::move(text);
    label->fontSize = fontSize;
    label->color = color;
    label->align = align;
    label->bold = bold;
    return label;
}

Image* UiBuilder::Icon(GameObject* parent, std::string name, glm::vec2 anchor, glm::vec2 offset,
                       glm::vec2 size, std::string icon, Color color) {
    GameObject* o = Node(parent, std::move(name), anchor, offset, size);
    auto* image = o->AddComponent<Image>();
    image->shape = ImageShape::Icon;
    image->icon = std::move(icon);
    image->color = color;
    return image;
}

Button* UiBuilder::ButtonObject(GameObject* parent, std::string name, glm::vec2 anchor, glm::vec2 offset,
                                glm::vec2 size, Color color, ImageShape shape) {
    GameObject* o = Panel(parent, std::move(name), anchor, offset, size, color, shape);
    // The Button shares its object with the panel's Image, so labels and icons for it go under the
    // button's gameObject().
    return o->AddComponent<Button>();
}

GameObject* UiBuilder::Layer(GameObject* parent, std::string name) {
    // A null parent, or one without a RectTransform, falls back to 720 by 1280. The size is read
    // once here, and the stretch flags are what tie it to later changes.
    const auto* parentRect = parent ? parent->GetComponent<RectTransform>() : nullptr;
    const glm::vec2 size = parentRect ? parentRect->size : glm::vec2(720, 1280);
    GameObject* o = Node(parent, std::move(name), kCentre, {0, 0}, size);
    o->GetComponent<RectTransform>()->stretch = {true, true};
    return o;
}

Image* UiBuilder::Dimmer(GameObject* parent, Color color) {
    // Beyond any notch or rounded corner: the safe area is never wider than this.
    constexpr float kBleed = 400.0f;
    const auto* parentRect = parent ? parent->GetComponent<RectTransform>() : nullptr;
    // The bleed is added on both sides, hence twice: the fallback size grows to 1520 by 2080
    // around the same centre.
    const glm::vec2 size = (parentRect ? parentRect->size : glm::vec2(720, 1280)) + glm::vec2(2 * kBleed);
    GameObject* o = Panel(parent, "Dimmer", kCentre, {0, 0}, size, color, ImageShape::Rect);
    o->GetComponent<RectTransform>()->stretch = {true, true};
    auto* image = o->GetComponent<Image>();
    image->raycastTarget = true;
    return image;
}

Slider* UiBuilder::Bar(GameObject* parent, std::string name, glm::vec2 anchor, glm::vec2 offset,
                       glm::vec2 size, Color fill) {
    // No Image is added here: the fill colour goes to the Slider itself.
    GameObject* o = Node(parent, std::move(name), anchor, offset, size);
    auto* slider = o->AddComponent<Slider>();
    slider->fillColor = fill;
    return slider;
}

}  // namespace tk
