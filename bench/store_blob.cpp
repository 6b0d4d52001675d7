// The browser's store: one full save of the game (every map record and the player record) made into
// the one JSON text the item holds, and the start of a page reading that text back.
#include <benchmark/benchmark.h>

#include <string>

#include "content/Game.h"
#include "core/GameManager.h"
#include "platform/Clock.h"
#include "platform/JsonBlobPreferenceStore.h"
#include "platform/MemoryBlobStorage.h"

namespace tk {
namespace {

void BM_FullSaveIntoJsonBlob(benchmark::State& state) {
    MemoryBlobStorage item("tollkeeper"), aside("tollkeeper.unreadable");
    JsonBlobPreferenceStore store(item, aside);
    ManualClock clock{MakeLocalDateTime(2026, 5, 1, 12, 0, 0)};
    Game game(GameServices{.store = &store, .clock = &clock, .seed = 7});
    GameManager& manager = game.gameManager();
    manager.OnApplicationPause(true);
    for (auto _ : state) {
        manager.SceneDatas()[0].money += 1;  // as in play: a save with nothing new writes nothing
        manager.OnApplicationPause(true);
    }
    state.counters["blob bytes"] = static_cast<double>(item.Text().value_or("").size());
    state.counters["writes"] = item.WritesLanded();
}

void BM_OpenJsonBlob(benchmark::State& state) {
    MemoryBlobStorage item("tollkeeper"), aside("tollkeeper.unreadable");
    {
        JsonBlobPreferenceStore store(item, aside);
        ManualClock clock{MakeLocalDateTime(2026, 5, 1, 12, 0, 0)};
        Game game(GameServices{.store = &store, .clock = &clock, .seed = 7});
        game.gameManager().OnApplicationPause(true);
    }
    for (auto _ : state) {
        JsonBlobPreferenceStore store(item, aside);
        benchmark::DoNotOptimize(store.HasKey("playerData"));
    }
}

BENCHMARK(BM_FullSaveIntoJsonBlob);
BENCHMARK(BM_OpenJsonBlob);

}  // namespace
}  // namespace tk

BENCHMARK_MAIN();
