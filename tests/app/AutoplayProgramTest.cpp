#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ProgramRun.h"

namespace tk {
namespace {

using app_testing::DataDirProgramTest;
using app_testing::ReadFile;

std::vector<std::map<std::string, std::string>> ReadCsv(const std::string& text) {
    std::vector<std::map<std::string, std::string>> rows;
    std::istringstream in(text);
    std::string line;
    std::vector<std::string> header;
    auto split = [](const std::string& l) {
        std::vector<std::string> cells;
        std::string cell;
        std::istringstream s(l);
        while (std::getline(s, cell, ',')) cells.push_back(cell);
        if (!l.empty() && l.back() == ',') cells.emplace_back();
        return cells;
    };
    if (std::getline(in, line)) header = split(line);
    while (std::getline(in, line)) {
        const std::vector<std::string> cells = split(line);
        std::map<std::string, std::string> row;
        for (std::size_t i = 0; i < header.size() && i < cells.size(); ++i) row[header[i]] = cells[i];
        EXPECT_EQ(cells.size(), header.size()) << line;
        rows.push_back(std::move(row));
    }
    return rows;
}

class AutoplayProgramTest : public DataDirProgramTest {
  protected:
    std::string dump = scratch / "dump.json";
    std::string timeline = scratch / "timeline.csv";
    std::string events = scratch / "events.jsonl";

    app_testing::ProgramRun Play(std::vector<std::string> args) {
        const std::vector<std::string> common = {"--headless",   "--clock",  "2026-05-04T00:00:00",
                                                 "--dump-state", dump,       "--timeline",
                                                 timeline,       "--events", events};
        args.insert(args.begin(), common.begin(), common.end());
        return Tollkeeper(args);
    }
    nlohmann::json Dump() { return nlohmann::json::parse(ReadFile(dump)); }
};

// A day of the casual player: three short looks, the app closed in between, the cheapest upgrade
// bought each time one is affordable, no advert watched. The level it reaches is the game's
// pacing for that player, so a change of it shows here; the same seed plays the same day.
TEST_F(AutoplayProgramTest, ADayOfTheCasualPlayerReachesLevelSeventeenOnTheSecondMap) {
    const auto run = Play({"--profile", "casual", "--days", "1", "--seed", "1"});
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json first = Dump();
    EXPECT_EQ(first["time"], 1200.0) << "5 + 5 + 10 minutes of play";
    EXPECT_EQ(first["playerData"]["level"], 17);
    EXPECT_EQ(first["shownScene"], 1) << "it moved to the map that opened at level 15";
    EXPECT_GE(first["scenes"][0]["unlockedLaneCount"], 3);

    const auto rows = ReadCsv(ReadFile(timeline));
    ASSERT_EQ(rows.size(), 21u) << "the start and every minute of play, the last one at the end";
    EXPECT_EQ(rows.front().at("clock"), "2026-05-04T08:00:00") << "the first session's start";
    EXPECT_EQ(rows.back().at("clock"), "2026-05-04T20:40:00");
    EXPECT_EQ(rows.back().at("level"), "17");
    EXPECT_NE(rows.back().at("taps"), "0");
    // The app was closed between sessions: each start offered the time away in the pop-up.
    EXPECT_NE(rows.back().at("income_offline"), "0");

    const std::string firstDump = ReadFile(dump);
    ASSERT_EQ(Tollkeeper({"--reset"}).status, 0);
    ASSERT_EQ(Play({"--profile", "casual", "--days", "1", "--seed", "1"}).status, 0);
    EXPECT_EQ(ReadFile(dump), firstDump) << "the same seed plays the same day";
}

// In the background the game is paused between sessions and pays the time away at the resume,
// in one game; closed, it saves, quits and starts again. Either way the wall clock jumps to the next
// session while the game time only counts play.
TEST_F(AutoplayProgramTest, BetweenSessionsTheGameIsPausedOrClosedAndTheClockMovesOn) {
    for (const std::string absence : {"background", "closed"}) {
        SCOPED_TRACE(absence);
        Tollkeeper({"--reset"});
        std::filesystem::remove(events);
        const auto run = Play({"--autoplay", "cheapest", "--taps-per-second", "1", "--sessions",
                               "09:00+120,18:00+60", "--days", "2", "--absence", absence});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(Dump()["time"], 360.0);
        const auto rows = ReadCsv(ReadFile(timeline));
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows.back().at("clock"), "2026-05-05T18:01:00");
        EXPECT_NE(rows.back().at("income_offline"), "0") << "the time away was paid";
        int activations = 0;
        std::istringstream lines(ReadFile(events));
        for (std::string line; std::getline(lines, line);) {
            const nlohmann::json event = nlohmann::json::parse(line);
            if (event.value("activate", false)) ++activations;
        }
        EXPECT_EQ(activations, absence == "closed" ? 4 : 1) << "one start of the app a session when closed";
    }
}

// The player that watches adverts takes the offers and the x10 bonuses; its money comes from more
// sources, and the adverts are counted and timed.
TEST_F(AutoplayProgramTest, WithAdvertsThePlayerTakesOffersAndBonusesTimesTen) {
    const auto run = Play({"--autoplay", "best-return", "--adverts", "finish", "--taps-per-second", "4",
                           "--sessions", "12:00+600"});
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json income = Dump()["income"]["total"];
    EXPECT_GT(income["boosters"].get<double>(), 0);
    EXPECT_GT(income["shipX10"].get<double>(), 0);
    EXPECT_GT(income["taps"].get<double>(), 0);
    const auto rows = ReadCsv(ReadFile(timeline));
    EXPECT_GT(std::stoi(rows.back().at("advertsShown")), 5);
    EXPECT_GE(std::stod(rows.back().at("advertSeconds")), 5.0 * std::stoi(rows.back().at("advertsShown")) - 5)
        << "each one's countdown runs out";
    EXPECT_GT(std::stoi(rows.back().at("upgradesBought")), 10);
}

}  // namespace
}  // namespace tk
