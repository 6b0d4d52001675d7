#pragma once

#include "engine/Component.h"

namespace tk {

// Starts the social network's app-event service at start-up and sends its app-activation signal
// once the service is up.
class AppEventsManager : public Component {
  public:
    void Init();
    void InitCallback();
};

}  // namespace tk
