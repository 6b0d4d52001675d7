#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace tk {

// A parameter of an app event is typed: the receiving service tells an integer 5 from a text "5".
using AppEventValue = std::variant<int64_t, std::string>;
// In the order the event lists them.
using AppEventParameters = std::vector<std::pair<std::string, AppEventValue>>;

// The social network's app-event service: named events with parameters, and an activation signal.
class AppEventService {
  public:
    virtual ~AppEventService() = default;

    // Starts the service; `onComplete` (when given) runs once the attempt is over, on the main
    // thread, whether or not it succeeded: ask IsInitialized() then.
    virtual void Init(std::function<void()> onComplete = {}) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void ActivateApp() = 0;
    virtual void LogAppEvent(const std::string& name, const AppEventParameters& parameters) = 0;
};

}  // namespace tk
