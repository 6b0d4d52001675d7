#include "engine/ui/Button.h"

#include <algorithm>
#include <cmath>

#include "engine/World.h"
#include "engine/ui/PressFeedback.h"

namespace tk {

namespace {

constexpr float kShakeWidth = 7.0f;   // reference units, at the start of the shake
constexpr float kShakeSwings = 3.0f;  // full swings over the shake

}  // namespace

int Button::AddListener(std::function<void()> handler) {
    listeners_.emplace_back(nextId_, std::move(handler));
    return nextId_++;
}

void Button::RemoveListener(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void Button::RemoveAllListeners() {
    listeners_.clear();
}

bool Button::Press() {
    if (!CanPress()) return false;
    // Handlers may add or remove handlers; the press reaches those present when it began.
    const auto snapshot = listeners_;
    for (const auto& [id, handler] : snapshot)
        if (handler) handler();
    return true;
}

double Button::Now() const {
    return world().time.unscaledTime;
}

void Button::Hold(bool held) {
    if (held_ && !held) releasedAt_ = Now();
    held_ = held;
}

void Button::Refuse() {
    refusedAt_ = Now();
    if (PressFeedback* feedback = world().GetService<PressFeedback>()) feedback->Refused(*this);
}

float Button::PressDepth() const {
    if (held_) return 1.0f;
    const double since = Now() - releasedAt_;
    if (since < 0) return 1.0f;
    return std::clamp(1.0f - static_cast<float>(since) / kSpringSeconds, 0.0f, 1.0f);
}

float Button::RefusalStrength() const {
    const double since = Now() - refusedAt_;
    if (since < 0 || since >= kRefusalSeconds) return 0.0f;
    return 1.0f - static_cast<float>(since) / kRefusalSeconds;
}

float Button::RefusalOffset() const {
    const float strength = RefusalStrength();
    // With less motion the refusal is the darkening alone.
    if (strength <= 0.0f || world().reduceMotion) return 0.0f;
    const float phase = (1.0f - strength) * kShakeSwings * 2.0f * 3.14159265f;
    // Starts at the far left so that the first frame already shows it.
    return -std::cos(phase) * kShakeWidth * strength;
}

}  // namespace tk
