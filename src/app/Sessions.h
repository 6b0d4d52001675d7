#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/DateTime.h"

namespace tk {

// What happens to the game between two sessions of a schedule.
enum class Absence {
    Background,  // the app is sent to the background and comes back: pause, time passes, resume
    Closed,      // the app is closed and started again: quit (which saves), a new start on the save
};

std::optional<Absence> AbsenceNamed(std::string_view name);

// One session of the daily schedule: it starts at `startSeconds` after midnight and lasts `seconds`.
struct DailySession {
    int startSeconds = 0;
    double seconds = 0;
    bool operator==(const DailySession&) const = default;
};

struct SessionsParse {
    std::vector<DailySession> sessions;  // in the order of the day; empty with `error` set
    std::string error;
};

// "08:00+300,12:30+180,...": HH:MM (24-hour) and a length in seconds, in the order of the day, none
// overlapping the next (nor, for the last, the first of the next day), at most 96 a day.
SessionsParse ParseSessions(std::string_view text);

// One session of a run, on the wall clock.
struct PlannedSession {
    LocalDateTime start;
    double seconds = 0;
};

// The daily sessions over `days` days, the first day being the date of `from`; a session that would
// start before `from` on that first day is left out.
std::vector<PlannedSession> PlanSessions(const std::vector<DailySession>& daily, int days,
                                         LocalDateTime from);

inline constexpr int kMaxSessionDays = 3650;

}  // namespace tk
