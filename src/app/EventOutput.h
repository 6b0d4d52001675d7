#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/EventLog.h"
#include "platform/LocalEventServices.h"

namespace tk {

class Clock;
struct GameServices;

// "--events off": no events at all.
inline constexpr const char* kEventsOff = "off";
inline constexpr const char* kEventsFileName = "events.jsonl";

// The local analytics and app-event services of one run and the log they share.
struct EventOutput {
    std::unique_ptr<EventLog> log;
    std::unique_ptr<LocalAnalyticsService> analytics;
    std::unique_ptr<LocalAppEventService> appEvents;

    // Hands the services to a game; nothing when the events are off.
    void AttachTo(GameServices& services) const;
};

// `target`: a file, "-" for standard output, "off", or absent for events.jsonl in `dataDir`.
// `maxFileBytes`: where a file is rotated.
EventOutput OpenEventOutput(const std::optional<std::string>& target, const std::filesystem::path& dataDir,
                            const Clock& clock, std::size_t maxFileBytes = EventFileSink::kDefaultMaxBytes);

}  // namespace tk
