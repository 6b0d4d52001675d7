#pragma once

#include <functional>
#include <string>

#include "platform/AnalyticsService.h"
#include "platform/AppEventService.h"

namespace tk {

class EventLog;

// The desktop's game analytics service: each design event becomes a line
// {"service":"design","time":...,"id":...} of the event log. Like a vendor's service it takes no
// events before it was initialised; the first one refused says so in the log.
class LocalAnalyticsService : public AnalyticsService {
  public:
    explicit LocalAnalyticsService(EventLog& log) : log_(log) {}

    void Initialize() override { initialized_ = true; }
    void NewDesignEvent(const std::string& eventId) override;
    bool initialized() const { return initialized_; }

  private:
    EventLog& log_;
    bool initialized_ = false;
    bool refusalLogged_ = false;
};

// The desktop's app-event service: {"service":"app","time":...,"name":...,"parameters":{...}} for
// each event, and {"service":"app","time":...,"activate":true} for the activation signal. Its
// start-up cannot fail, and completes at once.
class LocalAppEventService : public AppEventService {
  public:
    explicit LocalAppEventService(EventLog& log) : log_(log) {}

    void Init(std::function<void()> onComplete = {}) override;
    bool IsInitialized() const override { return initialized_; }
    void ActivateApp() override;
    void LogAppEvent(const std::string& name, const AppEventParameters& parameters) override;

  private:
    EventLog& log_;
    bool initialized_ = false;
};

}  // namespace tk
