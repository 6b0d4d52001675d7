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

#include <chrono>
#include <cstdlib>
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

int Kills() {
    const char* text = std::getenv("TK_CRASH_KILLS");
    return text ? std::max(1, std::atoi(text)) : 50;
}

// Starts the program, lets it run for `micros`, then kills it (if it has not finished by then).
// Returns whether the kill struck a running program.
bool RunAndKill(const std::vector<std::string>& args, int64_t micros) {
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
    const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(micros);
    int status = 0;
    while (std::chrono::steady_clock::now() < until) {
        if (waitpid(child, &status, WNOHANG) == child) return false;
    }
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return WIFSIGNALED(status);
}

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

class CrashSafetyTest : public ::testing::Test {
  protected:
    TempFolder scratch;
    std::string dataDir = scratch / "data";
    std::mt19937 random{20261224};

    nlohmann::json Export() {
        const ProgramRun exported = RunTollkeeper(scratch, {"--data-dir", dataDir, "--export-save", "-"});
        EXPECT_EQ(exported.status, 0) << exported.err;
        return exported.status == 0 ? nlohmann::json::parse(exported.out) : nlohmann::json();
    }
};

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

}  // namespace
}  // namespace tk
