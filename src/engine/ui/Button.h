#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/Component.h"

namespace tk {

// A pressable widget. Its click handlers are added and removed by id; a press reaches them only
// while the button is usable (interactable) and its object is shown.
//
// It also keeps what the player should see of their finger on it, for whoever draws it: held
// down (darker and a little smaller, springing back once let go), refused (a press on it while it
// cannot be used: a short shake), and highlighted (set by the game: a state worth showing on the
// button, such as the tap button's doubled pace). Times are the world's unscaled time, so a
// slowed or paused game still answers the finger.
class Button : public Component {
  public:
    static constexpr float kSpringSeconds = 0.12f;  // from fully held back to rest
    static constexpr float kRefusalSeconds = 0.35f;
    static constexpr float kHeldScale = 0.93f;       // size while held, of the size at rest
    static constexpr float kHeldBrightness = 0.78f;  // colours while held, of the colours at rest

    bool interactable = true;
    bool highlighted = false;

    int AddListener(std::function<void()> handler);
    void RemoveListener(int id);
    void RemoveAllListeners();
    std::size_t ListenerCount() const { return listeners_.size(); }

    bool CanPress() const { return interactable && isActiveAndEnabled(); }
    // What a tap on the button does: nothing when it is hidden or not usable. True when it pressed.
    bool Press();

    // The finger (or the mouse button) came down on it or went up.
    void Hold(bool held);
    bool Held() const { return held_; }
    // A press that the button could not take: it answers with a shake instead of nothing.
    void Refuse();

    // 1 while held, easing back to 0 over kSpringSeconds after release; 0 at rest.
    float PressDepth() const;
    // Sideways offset of the refusal shake in reference units; 0 when it is over, or always while
    // the world reduces motion.
    float RefusalOffset() const;
    // 1 at the moment of a refusal, fading to 0 over kRefusalSeconds.
    float RefusalStrength() const;

  private:
    double Now() const;

    std::vector<std::pair<int, std::function<void()>>> listeners_;
    int nextId_ = 1;
    bool held_ = false;
    double releasedAt_ = -1e9;
    double refusedAt_ = -1e9;
};

}  // namespace tk
