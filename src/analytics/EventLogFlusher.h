#pragma once

#include "engine/Component.h"

namespace tk {

class EventLog;

// Keeps the event log's buffer short: hands it on every few seconds of game time, and whenever the
// app is paused or quits, so that what was sent survives the app being closed in the background.
class EventLogFlusher : public Component {
  public:
    void Awake() override;
    void Update() override;

  private:
    EventLog* log_ = nullptr;
};

}  // namespace tk
