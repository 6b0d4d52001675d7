/*
 * Turns analytics and app events into entries of an event log that the caller owns and must keep
 * alive. Only design events wait for initialisation; app events are added whether or not Init has
 * run.
 */
#include "platform/LocalEventServices.h"

#include <variant>

#include "platform/EventLog.h"
#include "platform/Log.h"

namespace tk {

void LocalAnalyticsService::NewDesignEvent(const std::string& eventId) {
    if (!initialized_) {
        if (!refusalLogged_) {
            refusalLogged_ = true;
            Log::Write("analytics: '" + eventId + "' sent before the service was initialised; not recorded");
        }
        return;
    }
    log_.Add("design", {{"id", eventId}});
}

void LocalAppEventService::Init(std::function<void()> onComplete) {
    initialized_ = true;
    // The flag is set first, so the callback already sees the service as initialised. An empty
    // function would throw if called.
    if (onComplete) onComplete();
}

void LocalAppEventService::ActivateApp() {
    log_.Add("app", {{"activate", true}});
}

namespace {

void LogAppEventParameters(nlohmann::ordered_json& out, const AppEventParameters& parameters) {
    // Made an object up front, so an event without parameters logs {} and not null.
    out = nlohmann::ordered_json::object();
    for (const auto& parameter : parameters)
        std::visit([&out, &parameter](const auto& v) { out[parameter.first] = v; }, parameter.second);
}

}  // namespace

void LocalAppEventService::LogAppEvent(const std::string& name, const AppEventParameters& parameters) {
    nlohmann::ordered_json fields;
    fields["name"] = name;
    // The lookup creates the member after "name", and it is filled in place.
    LogAppEventParameters(fields["parameters"], parameters);
    log_.Add("app", fields);
}

}  // namespace tk
