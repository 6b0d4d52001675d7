#pragma once

#include <vector>

namespace tk {

class Button;
class GameObject;

// The buttons under `canvas` the keyboard moves over: shown, usable, of some size, and reached by a
// finger aiming at them (nothing in front: no dimmer, no pop-up, no panel that a press would close
// first). While a pop-up is open, only its own buttons remain. In reading order.
std::vector<Button*> FocusableButtons(GameObject& canvas);

// Reading order on the screen: rows from top to bottom, each from left to right. A button starts
// a new row when its top edge lies below the middle of the first button of the row above, so
// buttons of one row need not be aligned to the unit.
void SortInReadingOrder(std::vector<Button*>& buttons);

// Where focus goes from `current` (null: nothing focused yet), one step forward or back in reading
// order, wrapping around: the first (or last) button when nothing was focused, and from a button
// that left the ring (it turned unusable) the next one after its place. Null when no button is
// focusable.
Button* NextFocus(GameObject& canvas, const Button* current, bool forward);

}  // namespace tk
