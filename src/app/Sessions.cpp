/*
 * Turns the text of a daily schedule into checked sessions, and lays such sessions out as dated
 * starts on the wall clock. ParseSessions cuts the text at commas, has ReadSession check each
 * piece by itself and then compares it with the piece before; the first fault ends the parse with
 * an error and no sessions. PlanSessions repeats the list day by day without sorting, so its plan
 * ascends only when the list does.
 */
#include "app/Sessions.h"

#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "platform/BoundedInput.h"

namespace tk {

namespace {

constexpr int kSecondsPerDay = 24 * 60 * 60;
constexpr std::size_t kMaxSessionsPerDay = 96;

// The digit loop turns away a minus sign, which from_chars would accept, so callers need only
// check the upper bound. A number too large for an int fails as well.
bool ReadInt(std::string_view text, int& value) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc{} && end == text.data() + text.size();
}

std::optional<DailySession> ReadSession(std::string_view item, std::string& why) {
    const std::size_t plus = item.find('+');
    const std::size_t colon = item.find(':');
    // A colon behind the plus is refused here, since `plus - colon - 1` below is unsigned and
    // would wrap round.
    if (plus == std::string_view::npos || colon == std::string_view::npos || colon > plus) {
        why = "a session is HH:MM+SECONDS, such as 08:00+300";
        return std::nullopt;
    }
    int hour = 0, minute = 0;
    if (!ReadInt(item.substr(0, colon), hour) || !ReadInt(item.substr(colon + 1, plus - colon - 1), minute) ||
        hour > 23 || minute > 59 || colon != 2 || plus - colon - 1 != 2) {
        why = "the start must be a time of day from 00:00 to 23:59";
        return std::nullopt;
    }
    const std::string_view length = item.substr(plus + 1);
    double seconds = 0;
    // from_chars also reads "inf" and "nan", hence the finite check; the end check turns away
    // trailing text, as in "300s".
    const auto [end, ec] = std::from_chars(length.data(), length.data() + length.size(), seconds);
    if (length.empty() || ec != std::errc{} || end != length.data() + length.size() ||
        !std::isfinite(seconds) || !(seconds > 0) || seconds > kSecondsPerDay) {
        why = "the length must be a number of seconds above 0 and at most a day (86400)";
        return std::nullopt;
    }
    return DailySession{hour * 3600 + minute * 60, seconds};
}

}  // namespace

std::optional<Absence> AbsenceNamed(std::string_view name) {
    if (name == "background") return Absence::Background;
    if (name == "closed") return Absence::Closed;
    return std::nullopt;
}

SessionsParse ParseSessions(std::string_view text) {
    SessionsParse result;
    std::vector<DailySession> sessions;
    // An empty text still makes one pass, and a trailing comma leaves an empty piece; ReadSession
    // refuses both, so `sessions` is not empty after the loop.
    while (true) {
        const std::size_t comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        std::string why;
        const std::optional<DailySession> session = ReadSession(item, why);
        if (!session) {
            result.error = fmt::format("'{}': {}", Quotable(item), why);
            return result;
        }
        if (!sessions.empty()) {
            const DailySession& before = sessions.back();
            if (session->startSeconds <= before.startSeconds) {
                result.error =
                    fmt::format("'{}': the sessions must be in the order of the day", Quotable(item));
                return result;
            }
            // Touching is allowed: 08:00+300 ends at second 29100, exactly where 08:05 starts.
            if (before.startSeconds + before.seconds > session->startSeconds) {
                result.error = fmt::format("'{}' starts before the session ahead of it ends", Quotable(item));
                return result;
            }
        }
        sessions.push_back(*session);
        if (sessions.size() > kMaxSessionsPerDay) {
            result.error = fmt::format("at most {} sessions a day", kMaxSessionsPerDay);
            return result;
        }
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    const DailySession& last = sessions.back();
    // The last session may cross midnight: with the first at 08:00 the limit is 86400 + 28800 =
    // 115200, so one from 23:00 (82800) may last 32400 seconds.
    if (last.startSeconds + last.seconds > kSecondsPerDay + sessions.front().startSeconds) {
        result.error = "the last session of the day runs into the first one of the next day";
        return result;
    }
    result.sessions = std::move(sessions);
    return result;
}

std::vector<PlannedSession> PlanSessions(const std::vector<DailySession>& daily, int days,
                                         LocalDateTime from) {
    std::vector<PlannedSession> planned;
    const int64_t dayTicks = TimeSpan::kMicrosPerDay;
    const LocalDateTime midnight{from.ticks - from.ticks % dayTicks};
    for (int day = 0; day < days; ++day) {
        for (const DailySession& session : daily) {
            const LocalDateTime start =
                midnight + TimeSpan{day * dayTicks + session.startSeconds * TimeSpan::kMicrosPerSecond};
            // A session already under way at `from` is dropped whole, not shortened; one starting
            // exactly then stays.
            if (start < from) continue;
            planned.push_back({start, session.seconds});
        }
    }
    return planned;
}

}  // namespace tk
