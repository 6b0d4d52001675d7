// One full save (every map record and the player record, in one transaction of the SQLite store)
// beside a bare baseline: the same records' JSON texts, already made, written with prepared upserts
// in one transaction. The difference is what the game adds over the database's own work.
//
// Instruction counts (one benchmark at a time, each command on one line):
//   valgrind --tool=callgrind --toggle-collect='tk::bench::MeasuredSave*'
//       build/release/bench/save --benchmark_filter=BM_FullSave
//   valgrind --tool=callgrind --toggle-collect='tk::bench::MeasuredBareSave*'
//       build/release/bench/save --benchmark_filter=BM_BareSave
// and divide the total by the count of measured calls the program prints at its end.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/Game.h"
#include "core/GameManager.h"
#include "core/SaveManager.h"
#include "platform/Clock.h"
#include "platform/RecordJson.h"
#include "platform/SqlitePreferenceStore.h"

namespace tk {

namespace bench {
long measuredCalls = 0;
[[gnu::noinline]] void MeasuredSave(GameManager& manager);
[[gnu::noinline]] void MeasuredBareSave(sqlite3* db, sqlite3_stmt* upsert,
                                        const std::vector<std::pair<std::string, std::string>>& entries);

void MeasuredSave(GameManager& manager) {
    ++measuredCalls;
    manager.OnApplicationPause(true);  // the full save of the game going to the background
}

void MeasuredBareSave(sqlite3* db, sqlite3_stmt* upsert,
                      const std::vector<std::pair<std::string, std::string>>& entries) {
    ++measuredCalls;
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (const auto& [key, text] : entries) {
        sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_text(upsert, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        sqlite3_step(upsert);
        sqlite3_reset(upsert);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}
}  // namespace bench

namespace {

// A scratch folder of its own, removed at the end.
struct Scratch {
    std::filesystem::path dir;
    Scratch() {
        dir = std::filesystem::temp_directory_path() / ("tk-bench-save-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    ~Scratch() {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
};

void BM_FullSave(benchmark::State& state) {
    Scratch scratch;
    std::string error;
    auto store = SqlitePreferenceStore::Open(scratch.dir / "tollkeeper.db", &error);
    if (!store) {
        state.SkipWithError(error.c_str());
        return;
    }
    ManualClock clock{MakeLocalDateTime(2026, 5, 1, 12, 0, 0)};
    Game game(GameServices{.store = store.get(), .clock = &clock, .seed = 7});
    game.gameManager().OnApplicationPause(true);  // the entries exist: each save replaces them, as in play
    for (auto _ : state) bench::MeasuredSave(game.gameManager());
}

void BM_BareSave(benchmark::State& state) {
    Scratch scratch;
    // The texts the game's save writes, taken from a game like the one above.
    std::vector<std::pair<std::string, std::string>> entries;
    {
        std::string error;
        auto store = SqlitePreferenceStore::Open(scratch.dir / "source.db", &error);
        ManualClock clock{MakeLocalDateTime(2026, 5, 1, 12, 0, 0)};
        Game game(GameServices{.store = store.get(), .clock = &clock, .seed = 7});
        game.gameManager().OnApplicationPause(true);
        std::vector<SceneData>& maps = game.gameManager().SceneDatas();
        for (std::size_t i = 0; i < maps.size(); ++i)
            entries.emplace_back(SaveManager::SceneKey(static_cast<int>(i)), ToRecordJson(maps[i]));
        entries.emplace_back(SaveManager::kPlayerDataKey, ToRecordJson(game.gameManager().GetPlayerData()));
    }
    sqlite3* db = nullptr;
    sqlite3_open((scratch.dir / "bare.db").c_str(), &db);
    sqlite3_exec(
        db,
        "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
        "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind INTEGER, ivalue INTEGER, tvalue TEXT)",
        nullptr, nullptr, nullptr);
    sqlite3_stmt* upsert = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, kind, ivalue, tvalue) VALUES (?1, 1, NULL, ?2)",
                       -1, &upsert, nullptr);
    bench::MeasuredBareSave(db, upsert, entries);
    for (auto _ : state) bench::MeasuredBareSave(db, upsert, entries);
    sqlite3_finalize(upsert);
    sqlite3_close(db);
}

BENCHMARK(BM_FullSave);
BENCHMARK(BM_BareSave);

}  // namespace
}  // namespace tk

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::fprintf(stderr, "measured calls: %ld\n", tk::bench::measuredCalls);
    return 0;
}
