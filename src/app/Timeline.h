#pragma once

#include <array>
#include <ostream>
#include <string>

#include "app/PlayStats.h"
#include "economy/MoneySource.h"
#include "platform/DateTime.h"

namespace tk {

class Game;

// The time series of a run (--timeline FILE.csv): a header, then one row at the start and one every
// `everySeconds` of game time, and one at the end. A row holds the game seconds and the wall clock;
// the shown map; every map's money; the shown map's income per second at full rate; the level and
// its experience; the running boosters; the shown map's lanes and upgrade levels; the upgrade
// levels bought on every map; the adverts and the autoplay's counts; and the money taken in by
// each source since the run began, over every restart of the game.
class Timeline {
  public:
    static constexpr double kDefaultEverySeconds = 60.0;

    Timeline(std::ostream& out, double everySeconds);

    // After a frame, at `time` game seconds: writes the row that has come due, if any.
    void Sample(Game& game, double time, LocalDateTime clock, const PlayStats& stats);
    // The last row, unless one was written at this very time.
    void Finish(Game& game, double time, LocalDateTime clock, const PlayStats& stats);
    // The game is closing, and the next one starts counting its money afresh: keep what it took in.
    void GameEnding(Game& game);

    int rows() const { return rows_; }

  private:
    void Row(Game& game, double time, LocalDateTime clock, const PlayStats& stats);

    std::ostream& out_;
    double everySeconds_;
    double nextRow_ = 0;
    double lastRow_ = -1;
    int rows_ = 0;
    bool header_ = false;
    std::array<double, kMoneySourceCount> carried_{};
};

}  // namespace tk
