// The simulator's pace: an hour of game time, stepped at 1/60 s as the headless program does,
// measured in game seconds per wall second (the counter game_s/s).
#include <benchmark/benchmark.h>

#include <memory>

#include "content/Game.h"
#include "core/GameManager.h"
#include "economy/BonusMultipliers.h"
#include "engine/World.h"
#include "platform/Clock.h"
#include "platform/MemoryPreferenceStore.h"

namespace tk {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kHourFrames = 60 * 60 * 60;

struct Setup {
    int map;
    int lanes;
    int levels;        // every upgrade level of the map, or 0 for the starting ones
    int spawnLevel;    // the traffic level, at least `levels`
    float paceFactor;  // the rewarded pace (1: none)
};

void RunHour(benchmark::State& state, const Setup& setup) {
    for (auto _ : state) {
        state.PauseTiming();
        MemoryPreferenceStore store;
        ManualClock clock{MakeLocalDateTime(2026, 5, 1, 12, 0, 0)};
        auto game = std::make_unique<Game>(GameServices{.store = &store, .clock = &clock, .seed = 7});
        SceneData& record = game->gameManager().SceneDatas()[static_cast<std::size_t>(setup.map)];
        record.isUnlocked = true;
        record.unlockedLaneCount = setup.lanes;
        record.carSpeedLevel = setup.levels;
        record.tollSpeedLevel = setup.levels;
        record.moneyLevel = setup.levels;
        record.cityGrowthLevel = setup.levels;
        record.cityBuildingsLevel = setup.levels;
        record.shipLevel = setup.levels;
        record.carSpawnRateLevel = setup.spawnLevel;
        game->gameManager().SwitchScene(setup.map);
        if (setup.paceFactor != 1.0f)
            game->world().FindObjectOfType<BonusMultipliers>()->SetRewardedSpeed(setup.paceFactor);
        state.ResumeTiming();
        for (int frame = 0; frame < kHourFrames; ++frame) game->Step(kFrame);
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
    state.counters["game_s/s"] =
        benchmark::Counter(3600.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Map 0 at its maximum: six lanes, every level at 80.
void BM_SimulatorHour_Map0_Max(benchmark::State& state) {
    RunHour(state, {0, 6, 80, 80, 1.0f});
}
// Map 2 at its maximum: twelve lanes, every level at 80.
void BM_SimulatorHour_Map2_Max(benchmark::State& state) {
    RunHour(state, {2, 12, 80, 80, 1.0f});
}
// Map 2 at full load: twelve lanes of queues at a pace factor of 4, as in the frame benchmark.
void BM_SimulatorHour_Map2_FullLoad(benchmark::State& state) {
    RunHour(state, {2, 12, 0, 80, 4.0f});
}

// Each hour five times, reported as their median (and mean and spread): on a shared machine a
// single hour can come out a third slower than the next.
BENCHMARK(BM_SimulatorHour_Map0_Max)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SimulatorHour_Map2_Max)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SimulatorHour_Map2_FullLoad)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tk

BENCHMARK_MAIN();
