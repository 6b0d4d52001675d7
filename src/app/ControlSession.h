#pragma once

#include <cstddef>
#include <iosfwd>

#include "app/HeadlessRunner.h"

namespace tk {

// The longest command line read; the rest of a longer one is skipped and the command refused.
inline constexpr std::size_t kMaxControlLineBytes = 64 * 1024;

// The --control protocol: the simulator driven by another program, one command a line on `in`, each
// answered by one JSON object on one line of `out`, flushed at once so that the other end can wait
// for it. A whole week is played in one process, the policy deciding between steps.
//
//   step SECONDS     game time passes: frames are stepped (only the clocks move while paused), and
//                    the lines of a --script run as their times come
//   state            the state dump, as --dump-state writes it, in the answer's "state"
//   ACTION [ARGS]    a script action without its time, carried out now: press NAME, tap, pause,
//                    resume, clock +S, advert HOW, debug OPTION [VALUE], screenshot FILE, dump FILE
//   quit             the run ends as the window's close would end it (the game saves)
//
// Each answer has "ok". When true: "time" and "frame" (the game's after the command), "paused",
// "pressed" after press and tap (whether the named button took the press), "state" after state,
// "ended" once the run is over (quit, or the game asked to quit); a command that ran but could not
// do its work (a picture not written) adds "failure". When false, "error" says why and nothing was
// done; the session goes on. Blank lines and lines starting with '#' are skipped unanswered. The end
// of the input ends the run as quit does, without an answer.
//
// Returns once the run is over; the caller then calls runner.Finish().
void RunControlSession(HeadlessRunner& runner, Game& game, std::istream& in, std::ostream& out);

}  // namespace tk
