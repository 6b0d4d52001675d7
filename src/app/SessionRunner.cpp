#include "app/SessionRunner.h"

#include <fstream>

#include "app/Autoplay.h"
#include "app/Sessions.h"
#include "app/Timeline.h"
#include "content/Game.h"
#include "platform/BoundedInput.h"
#include "platform/HouseAdvertService.h"

namespace tk {

namespace {

// One stretch of play on one game: its game seconds, and the script lines that fall in it, with
// their times counted from its start.
struct Stretch {
    double seconds = 0;
    Script script;
};

// The lines that run inside [from, to) of game time, or from `from` on for the last stretch.
Script Slice(const Script& script, double from, double to, bool last) {
    Script out;
    out.source = script.source;
    for (const ScriptAction& action : script.actions) {
        const bool inside = action.time >= from && (last || action.time < to);
        if (!inside) continue;
        ScriptAction moved = action;
        moved.time -= from;
        out.actions.push_back(moved);
    }
    return out;
}

// The script with a pause, the clock moved on and a resume at the end of every session but the last.
Script WithAbsences(const Script& script, const std::vector<PlannedSession>& sessions) {
    Script out;
    out.source = script.source;
    std::size_t next = 0;
    double played = 0;
    for (std::size_t i = 0; i + 1 < sessions.size(); ++i) {
        played += sessions[i].seconds;
        while (next < script.actions.size() && script.actions[next].time <= played)
            out.actions.push_back(script.actions[next++]);
        const LocalDateTime end = sessions[i].start + TimeSpan::FromSeconds(sessions[i].seconds);
        ScriptAction pause;
        pause.time = played;
        pause.kind = ScriptActionKind::Pause;
        ScriptAction clock = pause;
        clock.kind = ScriptActionKind::Clock;
        clock.clockSeconds = (sessions[i + 1].start - end).TotalSeconds();
        ScriptAction resume = pause;
        resume.kind = ScriptActionKind::Resume;
        out.actions.insert(out.actions.end(), {pause, clock, resume});
    }
    while (next < script.actions.size()) out.actions.push_back(script.actions[next++]);
    return out;
}

// Counts the adverts as they come on screen and times them while they cover it.
void CountAdverts(Game& game, PlayStats& stats, bool& showing) {
    const bool now = game.adverts().Showing();
    if (now && !showing) ++stats.advertsShown;
    if (now) stats.advertSeconds += static_cast<double>(kFrameSeconds);
    showing = now;
}

}  // namespace

SessionRunResult RunSessions(const PlayOptions& play, const Script& script, double seconds,
                             ManualClock& clock, const std::optional<std::string>& finalScreenshot,
                             const SessionHost& host) {
    SessionRunResult result;
    std::vector<PlannedSession> sessions;
    if (play.sessions) {
        sessions = PlanSessions(*play.sessions, play.days, clock.Now());
        if (sessions.empty()) {
            result.problem = "--sessions: no session starts in the days asked for";
            return result;
        }
        clock.Set(sessions.front().start);
    } else {
        sessions.push_back({clock.Now(), seconds});
    }

    std::ofstream timelineFile;
    std::optional<Timeline> timeline;
    if (play.timelineFile) {
        timelineFile.open(*play.timelineFile, std::ios::out | std::ios::trunc);
        if (!timelineFile) {
            result.problem = "--timeline: cannot write '" + QuotablePath(*play.timelineFile) + "'";
            return result;
        }
        timeline.emplace(timelineFile, play.timelineSeconds);
    }
    std::optional<Autoplay> autoplay;
    if (play.autoplay) autoplay.emplace(*play.autoplay, result.stats);

    // In the background the whole run is one game; closed, every session is one.
    std::vector<Stretch> stretches;
    if (play.absence == Absence::Background || sessions.size() == 1) {
        Stretch all;
        for (const PlannedSession& s : sessions) all.seconds += s.seconds;
        all.script = sessions.size() > 1 ? WithAbsences(script, sessions) : script;
        stretches.push_back(std::move(all));
    } else {
        double from = 0;
        for (std::size_t i = 0; i < sessions.size(); ++i) {
            const bool last = i + 1 == sessions.size();
            stretches.push_back({sessions[i].seconds, Slice(script, from, from + sessions[i].seconds, last)});
            from += sessions[i].seconds;
        }
    }

    int64_t frameOffset = 0;
    double timeOffset = 0;
    bool advertShowing = false;
    for (std::size_t i = 0; i < stretches.size(); ++i) {
        const bool last = i + 1 == stretches.size();
        if (i > 0) {
            clock.Set(sessions[i].start);
            if (autoplay) autoplay->GameChanged();
            advertShowing = false;
        }
        std::unique_ptr<Game> game = host.makeGame();
        HeadlessRunner runner(*game, clock);
        if (host.connect) host.connect(runner);
        if (i == 0) {
            // Every line is read against the first game: the names of the interface never change.
            if (auto problem =
                    runner.Check(script.actions.empty() ? stretches[0].script : script, finalScreenshot)) {
                result.problem = *problem;
                game->Quit();
                return result;
            }
        }
        if (autoplay) {
            runner.beforeFrame = [&](Game& g, int64_t frame) {
                autoplay->BeforeFrame(g, frameOffset + frame, [&runner](std::string_view name) {
                    // The very path of a script's press line.
                    ScriptAction press;
                    press.kind = ScriptActionKind::Press;
                    press.name = std::string(name);
                    runner.Perform(press);
                });
            };
        }
        // The host's own hook (the sound recorder) keeps its turn after every frame.
        runner.afterFrame = [&, hostAfterFrame = runner.afterFrame](Game& g, int64_t frame) {
            if (hostAfterFrame) hostAfterFrame(g, frame);
            CountAdverts(g, result.stats, advertShowing);
            if (timeline)
                timeline->Sample(g, timeOffset + FrameStartTime(frame + 1), clock.Now(), result.stats);
        };
        if (timeline && i == 0) timeline->Sample(*game, 0, clock.Now(), result.stats);
        const HeadlessRunSummary summary =
            runner.Run(stretches[i].script, stretches[i].seconds, last ? finalScreenshot : std::nullopt);
        result.summary.frames += summary.frames;
        result.summary.time += summary.time;
        result.summary.quitByScript = summary.quitByScript;
        result.summary.quitByGame = summary.quitByGame;
        result.summary.failures.insert(result.summary.failures.end(), summary.failures.begin(),
                                       summary.failures.end());
        frameOffset += summary.frames;
        timeOffset += summary.time;
        const bool stop = summary.quitByScript || summary.quitByGame || last;
        if (timeline && stop) timeline->Finish(*game, timeOffset, clock.Now(), result.stats);
        if (stop) {
            result.game = std::move(game);
            break;
        }
        if (timeline) timeline->GameEnding(*game);
    }
    if (timeline) {
        timelineFile.flush();
        if (!timelineFile)
            result.failures.push_back("--timeline: could not write '" + QuotablePath(*play.timelineFile) +
                                      "'");
    }
    return result;
}

}  // namespace tk
