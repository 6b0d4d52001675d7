#pragma once

#include <cstddef>

#include <glm/glm.hpp>

#include "engine/Component.h"

namespace tk {

// Screen-space layout of an interface object. Interface objects live under a canvas root, so their
// transform's world position is their point on the screen, in interface units (origin bottom left,
// y up). The anchor is a point of the parent's rectangle (0..1 each way); the anchored position is
// the offset of this object's pivot from it, and it holds when the parent changes size.
class RectTransform : public Component {
  public:
    glm::vec2 size{100.0f, 100.0f};
    glm::vec2 anchor{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    // Along an axis set here the object grows and shrinks with its parent, by as much as the parent.
    glm::bvec2 stretch{false, false};

    // A new size; each child keeps its offset from its anchor, and stretching children follow.
    void SetSize(glm::vec2 newSize);

    glm::vec2 anchoredPosition() const;
    void SetAnchoredPosition(const glm::vec2& p);

    // Screen position of the pivot, and the rectangle it spans (bottom-left corner, size).
    glm::vec2 ScreenPosition() const;
    void SetScreenPosition(const glm::vec2& p);
    glm::vec4 ScreenRect() const;  // x, y, width, height, including the scale of the parents
    bool Contains(const glm::vec2& screenPoint) const;

  private:
    glm::vec2 AnchorPointInParent() const;

    // The parent's RectTransform, looked up again only when the parent is another or has gained
    // a component (objects never lose one): a moving label asks for it twice a frame.
    mutable const GameObject* rectOf_ = nullptr;
    mutable std::size_t componentsOf_ = 0;
    mutable const RectTransform* parentRect_ = nullptr;
};

}  // namespace tk
