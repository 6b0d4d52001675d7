/*
 * Moves keyboard focus between the buttons a finger could press. Each call gathers them afresh
 * from the canvas, sorts them into rows and then by left edge, and treats the result as a ring
 * whose ends join. The caller passes in the focused button, as nothing is remembered between
 * calls.
 */
#include "engine/ui/FocusOrder.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/PressTargets.h"
#include "engine/ui/RectTransform.h"

namespace tk {

namespace {

glm::vec4 RectOf(const Button* button) {
    const auto* rect = button->gameObject().GetComponent<RectTransform>();
    // A button without a RectTransform gets an empty rectangle, which Reachable turns down.
    return rect ? rect->ScreenRect() : glm::vec4(0.0f);
}

float Top(const glm::vec4& r) {
    return r.y + r.w;
}

// Shown with a rectangle of some size, and a finger aiming at it lands on it.
bool Reachable(GameObject& canvas, const Button* button) {
    const glm::vec4 r = RectOf(button);
    return r.z > 0.0f && r.w > 0.0f && PressReaches(canvas, button->gameObject());
}

}  // namespace

void SortInReadingOrder(std::vector<Button*>& buttons) {
    struct Entry {
        Button* button;
        glm::vec4 rect;
        int row = 0;
    };
    std::vector<Entry> entries;
    entries.reserve(buttons.size());
    for (Button* b : buttons) entries.push_back({b, RectOf(b)});
    // Ties keep the hierarchy's order, so equal rectangles come out the same every run.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return Top(a.rect) > Top(b.rect); });
    float rowMiddle = 0.0f;
    int row = -1;
    for (Entry& e : entries) {
        // The middle is that of the row's first button and stays fixed while others join. With
        // that button at y 100 and height 40 it is 120: a top edge at 125 joins the row, one at
        // exactly 120 opens the next.
        if (row < 0 || Top(e.rect) <= rowMiddle) {
            ++row;
            rowMiddle = e.rect.y + e.rect.w * 0.5f;
        }
        e.row = row;
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.row != b.row) return a.row < b.row;
        return a.rect.x < b.rect.x;
    });
    for (std::size_t i = 0; i < entries.size(); ++i) buttons[i] = entries[i].button;
}

std::vector<Button*> FocusableButtons(GameObject& canvas) {
    std::vector<Button*> buttons;
    if (!canvas.activeInHierarchy()) return buttons;
    for (Button* b : canvas.GetComponentsInChildren<Button>())
        if (b->CanPress() && Reachable(canvas, b)) buttons.push_back(b);
    SortInReadingOrder(buttons);
    return buttons;
}

Button* NextFocus(GameObject& canvas, const Button* current, bool forward) {
    std::vector<Button*> ring = FocusableButtons(canvas);
    if (ring.empty()) return nullptr;
    auto at = std::find(ring.begin(), ring.end(), current);
    // Reachable reads through current, so a button missing from the ring must still exist.
    if (current && at == ring.end() && Reachable(canvas, current)) {
        // Out of the ring but still on screen: its place in reading order is where to go on from.
        ring.push_back(const_cast<Button*>(current));
        SortInReadingOrder(ring);
        at = std::find(ring.begin(), ring.end(), current);
        // With A, current, B, C the place is 1, where B lands after the erase: forward gives B,
        // back gives (1 + 3 - 1) % 3 = 0, A. A current in last place wraps forward to the first.
        const std::size_t place = static_cast<std::size_t>(at - ring.begin());
        ring.erase(at);
        if (forward) return ring[place % ring.size()];
        return ring[(place + ring.size() - 1) % ring.size()];
    }
    if (at == ring.end()) return forward ? ring.front() : ring.back();
    const std::size_t i = static_cast<std::size_t>(at - ring.begin());
    if (forward) return ring[(i + 1) % ring.size()];
    // Adding the size before subtracting keeps the unsigned index from wrapping when i is 0.
    return ring[(i + ring.size() - 1) % ring.size()];
}

}  // namespace tk
