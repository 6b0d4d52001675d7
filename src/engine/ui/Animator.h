#pragma once

#include <string>

#include "engine/Component.h"

namespace tk {

// Plays a named state clip when a trigger fires. The clip itself is data of the renderer
// (a rise-and-fade for income labels, a pulse, ...); the game sees speed, triggers and the clip time.
class Animator : public Component {
  public:
    // Nothing runs before the first trigger: until then it stays out of the Update phase.
    Animator() { SetReceivesUpdates(false); }

    float speed = 1.0f;
    std::string clip;  // which clip a trigger plays

    void SetTrigger(const std::string& name);
    const std::string& lastTrigger() const { return lastTrigger_; }
    int triggerCount() const { return triggerCount_; }
    // Seconds of the clip played since the last trigger (scaled by speed), or a negative value before any.
    float clipTime() const { return clipTime_; }

    void Update() override;

  private:
    std::string lastTrigger_;
    int triggerCount_ = 0;
    float clipTime_ = -1.0f;
};

}  // namespace tk
