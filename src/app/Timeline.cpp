/*
 * Writes the progress of a run as CSV rows. Sample, called after frames, decides whether a row is
 * due, Finish adds the closing one, and both write through Row, which puts the header before the
 * first row. Income is the sum of what earlier games left in `carried_` and what the current game
 * has counted. GameEnding therefore has to run once for each game that closes, after its last row
 * and before it is destroyed; a later row for the same game would count its income twice.
 */
#include "app/Timeline.h"

#include <fmt/format.h>

#include "app/IncomeRate.h"
#include "boosters/BoosterTimer.h"
#include "content/Game.h"
#include "core/GameManager.h"
#include "economy/IncomeBySource.h"
#include "engine/World.h"

namespace tk {

namespace {

// A row is due a little before its time: a frame's end never lands exactly on a decimal second.
constexpr double kDueSlack = 1e-9;

// A locked map counts nothing, whatever its levels say. The first lane is not an upgrade, so 3
// open lanes add 2.
int64_t UpgradesBought(const SceneData& s) {
    if (!s.isUnlocked) return 0;
    const int64_t lanes = s.unlockedLaneCount > 1 ? s.unlockedLaneCount - 1 : 0;
    return int64_t{s.carSpeedLevel} + s.carSpawnRateLevel + s.tollSpeedLevel + s.moneyLevel +
           s.cityGrowthLevel + s.cityBuildingsLevel + s.shipLevel + lanes;
}

// "yyyy-MM-ddTHH:mm:ss", which sorts and which every plotting library reads, from the save's form.
std::string IsoTime(LocalDateTime time) {
    // The cuts rely on fixed, zero-padded positions: month at 0, day at 3, year at 6, time at 11.
    const std::string text = FormatDateTime(time);  // MM/dd/yyyy HH:mm:ss
    return text.substr(6, 4) + "-" + text.substr(0, 2) + "-" + text.substr(3, 2) + "T" + text.substr(11, 8);
}

const IncomeBySource* IncomeOf(Game& game) {
    return game.world().FindObjectOfType<IncomeBySource>(true);
}

}  // namespace

// The stream is held by reference and must outlive the timeline. `everySeconds` must be above 0,
// because Sample steps `nextRow_` by it until it passes the current time.
Timeline::Timeline(std::ostream& out, double everySeconds) : out_(out), everySeconds_(everySeconds) {}

void Timeline::Sample(Game& game, double time, LocalDateTime clock, const PlayStats& stats) {
    if (time + kDueSlack < nextRow_) return;
    // One row stands for every due time passed: with 60-second steps, a jump from 50 to 200 writes
    // a single row at 200 and makes 240 the next due time.
    Row(game, time, clock, stats);
    while (nextRow_ <= time + kDueSlack) nextRow_ += everySeconds_;
}

void Timeline::Finish(Game& game, double time, LocalDateTime clock, const PlayStats& stats) {
    // Exact comparison is enough, as `lastRow_` holds the very value passed in; its start of -1
    // lets a run without rows still get one.
    if (lastRow_ == time) return;
    Row(game, time, clock, stats);
}

void Timeline::GameEnding(Game& game) {
    if (const IncomeBySource* income = IncomeOf(game)) {
        const IncomeBySource::Sums sums = income->Total();
        for (std::size_t i = 0; i < kMoneySourceCount; ++i) carried_[i] += sums[i];
    }
}

void Timeline::Row(Game& game, double time, LocalDateTime clock, const PlayStats& stats) {
    GameManager& manager = game.gameManager();
    const std::vector<SceneData>& maps = manager.SceneDatas();
    // The header waits for the first row because its money columns depend on the number of maps,
    // which must then stay the same.
    if (!header_) {
        header_ = true;
        out_ << "time,clock,map";
        for (std::size_t i = 0; i < maps.size(); ++i) out_ << ",money" << i;
        out_ << ",incomePerSecond,level,experience,requiredExperience,boosters,lanes,carSpeedLevel,"
                "carSpawnLevel,tollSpeedLevel,moneyLevel,cityGrowthLevel,cityBuildingsLevel,shipLevel,"
                "upgradesBought,advertsShown,advertSeconds,taps,idleSeconds";
        for (std::string_view source : kMoneySourceNames) out_ << ",income_" << source;
        out_ << '\n';
    }
    const int shown = manager.ShownScene();
    const SceneData* map = shown >= 0 && static_cast<std::size_t>(shown) < maps.size()
                               ? &maps[static_cast<std::size_t>(shown)]
                               : nullptr;
    const PlayerData& player = manager.GetPlayerData();
    // Joined with '+', not a comma, so that several boosters stay in one CSV cell.
    std::string boosters;
    if (manager.boosterTimer) {
        for (const BoosterData* b : manager.boosterTimer->ActiveBoosters()) {
            if (!boosters.empty()) boosters += '+';
            boosters += BoosterTimer::TypeName(b->boosterType);
        }
    }
    int64_t bought = 0;
    for (const SceneData& s : maps) bought += UpgradesBought(s);

    std::string row = fmt::format("{},{},{}", time, IsoTime(clock), shown);
    for (const SceneData& s : maps) row += fmt::format(",{}", s.money);
    if (map) {
        row +=
            fmt::format(",{},{},{},{},{},{},{},{},{},{},{},{},{}", FullRateIncomePerSecond(*map),
                        player.level, player.currentXP, player.requiredXP, boosters, map->unlockedLaneCount,
                        map->carSpeedLevel, map->carSpawnRateLevel, map->tollSpeedLevel, map->moneyLevel,
                        map->cityGrowthLevel, map->cityBuildingsLevel, map->shipLevel);
    } else {
        // Without a shown map the row still fills the same 13 columns: a zero income, four player
        // values and eight zeros.
        row += fmt::format(",0,{},{},{},{},0,0,0,0,0,0,0,0", player.level, player.currentXP,
                           player.requiredXP, boosters);
    }
    row += fmt::format(",{},{},{},{},{}", bought, stats.advertsShown, stats.advertSeconds, stats.taps,
                       stats.idleSeconds);
    const IncomeBySource* income = IncomeOf(game);
    const IncomeBySource::Sums sums = income ? income->Total() : IncomeBySource::Sums{};
    for (std::size_t i = 0; i < kMoneySourceCount; ++i) row += fmt::format(",{}", carried_[i] + sums[i]);
    out_ << row << '\n';
    lastRow_ = time;
    ++rows_;
}

}  // namespace tk
