#include "engine/ui/Button.h"

#include <algorithm>

namespace tk {

int Button::AddListener(std::function<void()> handler) {
    listeners_.emplace_back(nextId_, std::move(handler));
    return nextId_++;
}

void Button::RemoveListener(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void Button::RemoveAllListeners() { listeners_.clear(); }

bool Button::Press() {
    if (!CanPress()) return false;
    // Handlers may add or remove handlers; the press reaches those present when it began.
    const auto snapshot = listeners_;
    for (const auto& [id, handler] : snapshot)
        if (handler) handler();
    return true;
}

}  // namespace tk
