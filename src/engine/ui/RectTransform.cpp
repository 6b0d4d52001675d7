/*
 * Places interface rectangles relative to their parent's and finds where they stand on the screen.
 * The position itself is kept in the transform; the anchored position is derived from it by
 * subtracting the anchor point in the parent. That point moves with the parent's size, so SetSize
 * puts the children back at their offsets, which writing size directly does not do.
 */
#include "engine/ui/RectTransform.h"

#include <utility>
#include <vector>

#include "engine/GameObject.h"

namespace tk {

glm::vec2 RectTransform::AnchorPointInParent() const {
    const GameObject* parent = gameObject().parent();
    if (!parent) return {0.0f, 0.0f};
    if (parent != rectOf_ || parent->components().size() != componentsOf_) {
        rectOf_ = parent;
        componentsOf_ = parent->components().size();
        parentRect_ = parent->GetComponent<RectTransform>();
    }
    if (!parentRect_) return {0.0f, 0.0f};
    // Measured from the parent's pivot: anchor 1, parent pivot 0.5 and parent size 200 give +100.
    return (anchor - parentRect_->pivot) * parentRect_->size;
}

void RectTransform::SetSize(glm::vec2 newSize) {
    const glm::vec2 change = newSize - size;
    if (change == glm::vec2(0.0f)) return;
    // Each child's offset from its anchor, read while the anchors stand where they stood.
    std::vector<std::pair<RectTransform*, glm::vec2>> kept;
    for (GameObject* child : gameObject().children())
        if (auto* rect = child->GetComponent<RectTransform>())
            kept.emplace_back(rect, rect->anchoredPosition());
    // Must come before the loop, where SetAnchoredPosition works out each child's anchor point
    // from the new size.
    size = newSize;
    for (auto& [rect, anchored] : kept) {
        rect->SetAnchoredPosition(anchored);
        // Growth is by amount, not in proportion: a parent going from 200 to 230 takes a
        // stretching child from 50 to 80.
        const glm::vec2 grown{rect->stretch.x ? change.x : 0.0f, rect->stretch.y ? change.y : 0.0f};
        if (grown != glm::vec2(0.0f)) rect->SetSize(rect->size + grown);
    }
}

glm::vec2 RectTransform::anchoredPosition() const {
    return glm::vec2(transform().localPosition()) - AnchorPointInParent();
}

void RectTransform::SetAnchoredPosition(const glm::vec2& p) {
    const glm::vec2 local = AnchorPointInParent() + p;
    transform().SetLocalPosition({local.x, local.y, transform().localPosition().z});
}

glm::vec2 RectTransform::ScreenPosition() const {
    return glm::vec2(transform().position());
}

void RectTransform::SetScreenPosition(const glm::vec2& p) {
    transform().SetPosition({p.x, p.y, transform().position().z});
}

glm::vec4 RectTransform::ScreenRect() const {
    const glm::vec2 scale = glm::vec2(transform().lossyScale());
    const glm::vec2 s = size * scale;
    const glm::vec2 origin = ScreenPosition() - pivot * s;
    return {origin.x, origin.y, s.x, s.y};
}

bool RectTransform::Contains(const glm::vec2& point) const {
    const glm::vec4 r = ScreenRect();
    return point.x >= r.x && point.y >= r.y && point.x <= r.x + r.z && point.y <= r.y + r.w;
}

}  // namespace tk
