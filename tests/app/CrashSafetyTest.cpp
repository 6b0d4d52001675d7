// The real program killed with SIGKILL at seeded random moments while it saves: every time, the
// store opens sound and holds one whole save. TK_CRASH_KILLS sets how many kills (scripts/crash-safety.sh
// runs the long version).
#include <gtest/gtest.h>
#include <filesystem>

#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ProgramRun.h"
#include "core/PlayerData.h"
#include "core/SceneData.h"
#include "platform/RecordJson.h"

namespace tk {
namespace {

using app_testing::ProgramRun;
using app_testing::ReadFile;
using app_testing::RunTollkeeper;
using app_testing::TempFolder;
using app_testing::WriteFile;

// TK_CRASH_KILLS, or `inSuite` when it is not set: the suite runs each mode short.
int Kills(int inSuite = 50) {
    const char* text = std::getenv("TK_CRASH_KILLS");
    return text ? std::max(1, std::atoi(text)) : inSuite;
}

// Starts the program, lets it run for `micros`, then kills it (if it has not finished by then).
// Returns whether the kill struck a running program; `ranFor`, when given, gets how long a program
// that ended by itself ran.
bool RunAndKill(const std::vector<std::string>& args, int64_t micros, int64_t* ranFor = nullptr) {
    std::vector<char*> argv;
    std::string binary = TK_BINARY;
    argv.push_back(binary.data());
    std::vector<std::string> copies = args;
    for (std::string& arg : copies) argv.push_back(arg.data());
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        const int null = ::open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
    // The moment of the kill is the point of the test: it waits on the real clock, not on frames.
    const auto began = std::chrono::steady_clock::now();
    const auto until = began + std::chrono::microseconds(micros);
    if (ranFor) *ranFor = micros;  // at least, when it ends between the last look and the kill
    int status = 0;
    while (std::chrono::steady_clock::now() < until) {
        if (waitpid(child, &status, WNOHANG) == child) {
            if (ranFor)
                *ranFor = std::chrono::duration_cast<std::chrono::microseconds>(
                              std::chrono::steady_clock::now() - began)
                              .count();
            return false;
        }
    }
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return WIFSIGNALED(status);
}

// Moments of kills kept within how long a run lasts now, which the load of a shared machine changes
// from one minute to the next: a run that ended before its moment brings the latest moment down to
// what it took, a run struck moves it a little later again.
class KillMoments {
  public:
    KillMoments(int64_t earliest, int64_t latest) : first_(earliest), earliest_(earliest), latest_(latest) {}

    // Runs `args` and kills it at the next moment; whether the kill struck it running.
    bool RunAndKill(const std::vector<std::string>& args, std::mt19937& random) {
        int64_t ranFor = 0;
        const bool struck =
            tk::RunAndKill(args, std::uniform_int_distribution<int64_t>(earliest_, latest_)(random), &ranFor);
        if (struck) {
            latest_ += latest_ / 20;
        } else {
            latest_ = std::max(first_ + 1000, ranFor * 9 / 10);
            earliest_ = std::min(earliest_, latest_ / 2);
        }
        return struck;
    }

    // The last kill came before what the test looks at (a sanitizer build on a loaded machine starts
    // slowly): the moments move later, the earliest half way toward the latest.
    void TooEarly() {
        earliest_ = (earliest_ + latest_) / 2;
        latest_ += latest_ / 4;
    }

  private:
    int64_t first_;
    int64_t earliest_;
    int64_t latest_;
};

std::string IntegrityOf(const std::string& file) {
    sqlite3* db = nullptr;
    std::string result = "(cannot open)";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return result;
}

// A record text that reads with every member present and nothing wrong.
template <class R>
bool IsWholeRecord(const std::string& text, std::size_t members) {
    R record;
    const RecordReadResult result = ReadRecordJson(text, record);
    return result.ok && result.problems.empty() && nlohmann::json::parse(text).size() == members;
}

// "MM/dd/yyyy HH:mm:ss" an hour later, as --clock takes it ("yyyy-MM-ddTHH:mm:ss"); empty when the
// text is no such time.
std::string AnHourAfter(const std::string& stamp) {
    std::tm time{};
    if (std::sscanf(stamp.c_str(), "%2d/%2d/%4d %2d:%2d:%2d", &time.tm_mon, &time.tm_mday, &time.tm_year,
                    &time.tm_hour, &time.tm_min, &time.tm_sec) != 6)
        return {};
    time.tm_mon -= 1;
    time.tm_year -= 1900;
    const std::time_t later = timegm(&time) + 3600;
    std::tm out{};
    gmtime_r(&later, &out);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &out);
    return text;
}

class CrashSafetyTest : public ::testing::Test {
  protected:
    TempFolder scratch;
    std::string dataDir = scratch / "data";
    std::mt19937 random{20261224};

    nlohmann::json Export(bool incompleteAllowed = false) {
        const ProgramRun exported = RunTollkeeper(scratch, {"--data-dir", dataDir, "--export-save", "-"});
        // An export of a store just salvaged says which entries it lost, with status 1.
        if (!incompleteAllowed || exported.status != 1) {
            EXPECT_EQ(exported.status, 0) << exported.err;
        }
        return exported.status <= 1 && !exported.out.empty() ? nlohmann::json::parse(exported.out)
                                                             : nlohmann::json();
    }

    // The next start an hour after map 0's stored time: it must offer that very hour.
    void ExpectTheNextStartPaysTheHourSince(const nlohmann::json& save) {
        SceneData map;
        ASSERT_TRUE(ReadRecordJson(save.at("scene_0").get<std::string>(), map).ok);
        const std::string clock = AnHourAfter(map.lastOnline);
        ASSERT_FALSE(clock.empty()) << "map 0 was saved without the time of its save: \"" << map.lastOnline
                                    << "\"";
        const ProgramRun next = RunTollkeeper(scratch, {"--data-dir", dataDir, "--headless", "--seconds",
                                                        "0.1", "--clock", clock, "--dump-state", "-"});
        ASSERT_EQ(next.status, 0) << next.err;
        const nlohmann::json shown = nlohmann::json::parse(next.out).at("interface").at("offlineAmountText");
        EXPECT_EQ(shown.at("text"), "01:00:00") << "after " << map.lastOnline;
    }
};

// The files of a folder, by name.
std::map<std::string, std::string> FilesIn(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& item : std::filesystem::directory_iterator(folder))
        files[item.path().filename().string()] = ReadFile(item.path());
    return files;
}

// Imports replace the whole store in one transaction: after any kill it is the old save or the new one.
TEST_F(CrashSafetyTest, AKilledImportLeavesTheOldSaveOrTheNewOneWhole) {
    std::vector<nlohmann::json> saves;
    for (int n = 0; n < 2; ++n) {
        nlohmann::json save = nlohmann::json::object();
        for (int i = 0; i < 200; ++i)
            save["entry_" + std::to_string(i)] = std::string(300, 'a' + n) + std::to_string(i);
        save["playerData"] = R"({"level":)" + std::to_string(n + 2) + "}";
        WriteFile(scratch / ("save" + std::to_string(n) + ".json"), save.dump());
        saves.push_back(save);
    }
    ASSERT_EQ(RunTollkeeper(scratch, {"--data-dir", dataDir, "--import-save", scratch / "save0.json"}).status,
              0);

    int struck = 0;
    const int kills = Kills() / 2;
    std::uniform_int_distribution<int64_t> moment(0, 25000);
    for (int k = 0; k < kills; ++k) {
        SCOPED_TRACE(k);
        struck += RunAndKill({"--data-dir", dataDir, "--import-save",
                              scratch / ("save" + std::to_string(1 - k % 2) + ".json")},
                             moment(random));
        // A kill before the game first opened its store leaves none: nothing was saved to lose.
        if (!std::filesystem::exists(dataDir + "/tollkeeper.db")) continue;
        ASSERT_EQ(IntegrityOf(dataDir + "/tollkeeper.db"), "ok");
        const nlohmann::json now = Export();
        ASSERT_TRUE(now == saves[0] || now == saves[1]) << "a store of neither save";
    }
    std::cout << "[ crash    ] " << struck << " of " << kills << " imports killed while running\n";
}

// The game itself, pausing (and so saving) many times a second, killed again and again over one store.
TEST_F(CrashSafetyTest, AKilledGameLeavesASoundStoreOfWholeRecords) {
    std::string script;
    for (int i = 1; i <= 4000; ++i) {
        script += std::to_string(i * 0.02) + " pause\n" + std::to_string(i * 0.02 + 0.01) + " resume\n";
        if (i % 50 == 0) script += std::to_string(i * 0.02 + 0.01) + " tap\n";
    }
    WriteFile(scratch / "saves.txt", script);

    int struck = 0;
    const int kills = Kills() - Kills() / 2;
    std::uniform_int_distribution<int64_t> moment(2000, 120000);
    for (int k = 0; k < kills; ++k) {
        SCOPED_TRACE(k);
        struck +=
            RunAndKill({"--data-dir", dataDir, "--headless", "--seconds", "80", "--seed", std::to_string(k),
                        "--clock", "2026-05-01T12:00:00", "--script", scratch / "saves.txt"},
                       moment(random));
        // A kill before the game first opened its store leaves none: nothing was saved to lose.
        if (!std::filesystem::exists(dataDir + "/tollkeeper.db")) continue;
        ASSERT_EQ(IntegrityOf(dataDir + "/tollkeeper.db"), "ok");
        const nlohmann::json now = Export();
        for (const auto& [key, value] : now.items()) {
            if (key.rfind("scene_", 0) == 0 && key.find('.') == std::string::npos) {
                ASSERT_TRUE(IsWholeRecord<SceneData>(value.get<std::string>(), 13)) << key << " " << value;
            } else if (key == "playerData") {
                ASSERT_TRUE(IsWholeRecord<PlayerData>(value.get<std::string>(), 3)) << value;
            }
            ASSERT_EQ(key.find(".unreadable"), std::string::npos) << key;
        }
        // Every map is saved in the same transaction as the player: all of them or none.
        const bool any = now.contains("playerData");
        for (const char* key : {"scene_0", "scene_1", "scene_2"}) ASSERT_EQ(now.contains(key), any) << key;
    }
    std::cout << "[ crash    ] " << struck << " of " << kills << " game runs killed while running\n";
}

// A damaged store, salvaged by starts killed at any moment of it: the store is always either the
// damaged original or the whole salvage, every copy aside is the damaged original, and the next
// start ends with the whole salvage, from whose records the time since the last save is paid.
TEST_F(CrashSafetyTest, AKilledSalvageLeavesTheDamagedStoreOrTheWholeSalvage) {
    // A played game with many entries beside it, so that a salvage takes a while.
    nlohmann::json bulk = nlohmann::json::object();
    for (int i = 0; i < 12000; ++i)
        bulk["entry_" + std::to_string(100000 + i)] = std::string(300, 'a' + i % 26);
    WriteFile(scratch / "bulk.json", bulk.dump());
    ASSERT_EQ(RunTollkeeper(scratch, {"--data-dir", dataDir, "--import-save", scratch / "bulk.json"}).status,
              0);
    ASSERT_EQ(RunTollkeeper(scratch, {"--data-dir", dataDir, "--headless", "--seconds", "40", "--clock",
                                      "2026-05-01T12:00:00"})
                  .status,
              0);
    const std::string db = dataDir + "/tollkeeper.db";
    const std::string sound = ReadFile(db);
    // The same store with its saves in the journal, as a process killed after them leaves it.
    std::string journaled;
    std::string journal;
    {
        TempFolder copy;
        WriteFile(copy / "j.db", sound);
        sqlite3* raw = nullptr;
        sqlite3_open((copy / "j.db").c_str(), &raw);
        sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_exec(raw, "UPDATE prefs SET tvalue = tvalue || '.' WHERE key LIKE 'entry_%'", nullptr,
                     nullptr, nullptr);
        sqlite3_close(raw);
        journaled = ReadFile(copy / "j.db");
        journal = ReadFile(copy / "j.db-wal");
    }
    ASSERT_GT(journal.size(), sound.size() / 2);

    struct Damage {
        const char* name;
        std::string file;
        std::string journal;
        nlohmann::json salvaged = nullptr;  // what an unkilled start makes of it
    };
    std::vector<Damage> damages(3);
    damages[0] = {"first page", sound, ""};
    damages[1] = {"a page in the middle", sound, ""};
    damages[2] = {"journal header", journaled, journal};
    damages[0].file.replace(0, 100, 100, '\xff');
    damages[1].file.replace(damages[1].file.size() / 2 / 4096 * 4096, 4096, 4096, '\xff');
    damages[2].journal.replace(0, 32, 32, '\0');
    const auto lay = [&](const Damage& damage) {
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        WriteFile(db, damage.file);
        if (!damage.journal.empty()) WriteFile(db + "-wal", damage.journal);
    };
    for (Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        lay(damage);
        damage.salvaged = Export(/*incompleteAllowed=*/true);
        ASSERT_TRUE(damage.salvaged.contains("scene_0"));
        ASSERT_GT(damage.salvaged.size(), 1000u);
    }

    // Until that many starts were killed while salvaging (one may end before its moment comes).
    int struck = 0;
    int runs = 0;
    const int kills = Kills(12);
    std::map<std::string, int> left;
    KillMoments moments(0, 100000);
    for (int k = 0; struck < kills && k < 3 * kills; ++k, ++runs) {
        const Damage& damage = damages[static_cast<std::size_t>(k) % damages.size()];
        SCOPED_TRACE(::testing::Message() << k << ": " << damage.name);
        lay(damage);
        struck += moments.RunAndKill({"--data-dir", dataDir, "--export-save", scratch / "out.json"}, random);

        const std::string now = ReadFile(db);
        if (now != damage.file) {
            ASSERT_EQ(IntegrityOf(db), "ok") << "neither the damaged store nor a sound one";
        }
        bool copied = false;
        for (const auto& [name, bytes] : FilesIn(dataDir)) {
            if (name.find(".damaged-") == std::string::npos || name.ends_with(".partial")) continue;
            if (name.ends_with("-wal")) {
                ASSERT_TRUE(bytes == damage.journal || bytes.empty()) << name;
            } else {
                ASSERT_EQ(bytes, damage.file) << name;
                copied = true;
            }
        }
        // Where the kill left the salvage, for the figures.
        ++left[now != damage.file                          ? "done"
               : std::filesystem::exists(db + ".salvaged") ? "whole, not yet in place"
               : copied                                    ? "copied aside, unfinished"
                                                           : "not begun"];

        ASSERT_EQ(Export(/*incompleteAllowed=*/true), damage.salvaged);
        ASSERT_EQ(IntegrityOf(db), "ok");
        int copies = 0;
        for (const auto& [name, bytes] : FilesIn(dataDir)) {
            ASSERT_EQ(name.find(".salvag"), std::string::npos) << name << " left behind";
            copies += name.find(".damaged-") != std::string::npos && !name.ends_with("-wal") &&
                      !name.ends_with(".partial");
        }
        ASSERT_EQ(copies, 1) << "one copy of the damaged store, made once";
        ExpectTheNextStartPaysTheHourSince(damage.salvaged);
    }
    std::cout << "[ crash    ] " << struck << " of " << runs << " salvages killed while running; left";
    for (const auto& [where, count] : left) std::cout << " " << where << ": " << count << ";";
    std::cout << "\n";
    EXPECT_EQ(struck, kills);
}

// Purchases every quarter of a second, some right after an autosave, killed at any moment: the
// store is sound, and the next start pays the time since the last save that landed, whichever
// save it was.
TEST_F(CrashSafetyTest, AKillRightAfterAPurchaseStillPaysTheTimeSinceTheLastSave) {
    std::vector<std::pair<double, std::string>> lines = {{0.5, "debug AddMoney"}};
    const char* buttons[] = {"carUpgradeButton", "carSpawnUpgradeButton", "gateUpgradeButton",
                             "moneyUpgradeButton", "laneUpgradeButton"};
    for (int i = 0; i < 320; ++i) {
        const double at = 0.6 + i * 0.25;
        lines.push_back({at, std::string("press ") + buttons[i % 40 == 39 ? 4 : i % 4]});
        // A reward pop-up in front would take the presses that follow.
        lines.push_back({at + 0.1, "press boosterPopUpContinueButton"});
    }
    // And one right after each autosave (30 s and 60 s of play).
    lines.push_back({30.02, "press carUpgradeButton"});
    lines.push_back({60.02, "press carUpgradeButton"});
    std::stable_sort(lines.begin(), lines.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string script;
    for (const auto& [at, action] : lines) script += std::to_string(at) + " " + action + "\n";
    WriteFile(scratch / "purchases.txt", script);

    const auto run = [&](int k) {
        // A day later each time: what a start pays never reaches back into an earlier run.
        char clock[32];
        std::snprintf(clock, sizeof clock, "2026-05-%02dT12:00:00", 1 + k % 28);
        return std::vector<std::string>{"--data-dir", dataDir, "--headless", "--no-ads",
                                        "--seconds",  "80",    "--seed",     std::to_string(k),
                                        "--clock",    clock,   "--script",   scratch / "purchases.txt"};
    };
    // Until that many runs were killed while running (a run may end before its moment comes).
    int struck = 0;
    int runs = 0;
    const int kills = Kills(12);
    // Counted are the kills after which there was a save to pay from.
    int paid = 0;
    KillMoments moments(2000, 150000);
    for (int k = 0; paid < kills && k < 3 * kills; ++k, ++runs) {
        SCOPED_TRACE(k);
        if (k % 28 == 0) std::filesystem::remove_all(dataDir);
        const bool killed = moments.RunAndKill(run(k), random);
        struck += killed;
        const bool saved = std::filesystem::exists(dataDir + "/tollkeeper.db");
        if (saved) {
            ASSERT_EQ(IntegrityOf(dataDir + "/tollkeeper.db"), "ok");
        }
        const nlohmann::json now = saved ? Export() : nlohmann::json::object();
        if (!now.contains("scene_0")) {  // killed before the first save
            if (killed) moments.TooEarly();
            continue;
        }
        ASSERT_TRUE(IsWholeRecord<SceneData>(now.at("scene_0").get<std::string>(), 13)) << now.at("scene_0");
        ExpectTheNextStartPaysTheHourSince(now);
        paid += killed;
    }
    std::cout << "[ crash    ] " << struck << " of " << runs << " runs killed while buying; after " << paid
              << " of those kills the next start paid the hour since the last save\n";
    EXPECT_EQ(paid, kills);
}

}  // namespace
}  // namespace tk
