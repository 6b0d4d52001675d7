#pragma once

#include <string>

namespace tk {

// The game analytics service: hierarchical design events such as "Player:Level:15".
// Fire and forget; nothing is read back.
class AnalyticsService {
  public:
    virtual ~AnalyticsService() = default;

    virtual void Initialize() = 0;
    virtual void NewDesignEvent(const std::string& eventId) = 0;
};

}  // namespace tk
