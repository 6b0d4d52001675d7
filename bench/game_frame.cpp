// One frame of the whole game on a busy map, beside a bare loop that moves the same cars in a
// flat array: the price of the engine and the components over the plain arithmetic.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "content/Game.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/Scene_Manager.h"
#include "economy/BonusMultipliers.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "platform/Clock.h"
#include "platform/MemoryPreferenceStore.h"
#include "traffic/LaneCarManager.h"
#include "traffic/LaneManager.h"

namespace {

// True while a measured frame steps: a debugger can break on allocations made then. The tap before
// a frame is an input and stays outside, as in the game's own allocation test.
volatile bool gMeasuring = false;
std::atomic<long> gFrameAllocations{0};

}  // namespace

// The replacements below pair malloc with free on purpose; g++ cannot see that they belong together.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

// Counts every heap allocation of the process, so a benchmark can report those of one frame.
void* operator new(std::size_t size) {
    if (gMeasuring) gFrameAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace tk {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Frames stepped before the measured ones, once the lanes are full (20 s of play): the pools of cars, sparks,
// tweens and routine frames reach their steady size in them, and the booster's first check passes.
constexpr int kSettleFrames = 1200;
constexpr int kTopLevel = 80;  // as the simulator's maps at their maximum

// A game on map 2 with `lanes` open lanes, each filled with the most cars a lane holds, at a pace
// factor of 4. Traffic is maxed out and the gates are slow, so every queue stays full.
// Counts the saves (each opens a transaction), so that the frames of an autosave can be told
// apart: a save allocates as any save does, which is no part of a frame's steady state.
struct CountingStore : MemoryPreferenceStore {
    long saves = 0;
    void BeginTransaction() override {
        ++saves;
        MemoryPreferenceStore::BeginTransaction();
    }
};

struct BusyGame {
    CountingStore store;
    ManualClock clock{MakeLocalDateTime(2026, 5, 1, 12, 0, 0)};
    std::unique_ptr<Game> game;
    Scene_Manager* map = nullptr;

    // `everything`: the whole grown city, a booster, offers, the ship and a player tapping, on top
    // of the traffic; without it, the traffic alone, as the engine's first measurements had it.
    // `maxed`: every upgrade of the map at its top level as well (fast cars, fast gates, the whole
    // city and the ship): the heaviest frame the game has.
    BusyGame(int lanes, bool everything, bool maxed = false) : tapping(everything) {
        GameServices services;
        services.store = &store;
        services.clock = &clock;
        services.seed = 7;
        game = std::make_unique<Game>(services);
        SceneData& record = game->gameManager().SceneDatas()[2];
        record.unlockedLaneCount = lanes;
        record.carSpawnRateLevel = 80;
        if (maxed) {
            record.carSpeedLevel = kTopLevel;
            record.tollSpeedLevel = kTopLevel;
            record.moneyLevel = kTopLevel;
            record.cityGrowthLevel = kTopLevel;
            record.cityBuildingsLevel = kTopLevel;
            record.shipLevel = kTopLevel;
        } else if (everything) {
            // The whole grown city in the city view: every plot built, walkers, side roads, portals.
            record.cityGrowthLevel = 3;
            record.cityBuildingsLevel = 2;
        }
        game->gameManager().SwitchScene(2);
        map = game->gameManager().sceneList[2];
        game->world().FindObjectOfType<BonusMultipliers>()->SetRewardedSpeed(4.0f);
        for (int frame = 0; frame < 60 * 60 && !Full(lanes); ++frame) game->Step(kFrame);
        // A booster counting down; offers come every 20 s and the ship docks at 40 s of the measured frames.
        if (everything) EventManager::ActivateBoost(BoosterType::Gold2X, 3600);
        for (int frame = 0; frame < kSettleFrames; ++frame) Frame(frame);  // settle into the steady state
    }

    // A frame, with a tap every 18 frames as a player keeps tapping: lit cars, sparks over every gate.
    void Frame(long frame) {
        Tap(frame);
        game->Step(kFrame);
    }
    void Tap(long frame) {
        if (!tapping || frame % 18 != 0) return;
        // Looked up once: finding a button by its name is the script's work, not the frame's.
        if (!clicker) clicker = game->FindInterfaceObject("clickerButton")->GetComponent<Button>();
        clicker->Press();
    }
    bool tapping;
    Button* clicker = nullptr;

    bool Full(int lanes) const {
        for (int i = 0; i < lanes; ++i)
            if (map->laneManagerList[static_cast<std::size_t>(i)]->GetLaneCarManager()->ActiveCars().size() <
                26)
                return false;
        return true;
    }

    std::size_t Cars() const {
        std::size_t n = 0;
        for (LaneManager* lane : map->laneManagerList) n += lane->GetLaneCarManager()->ActiveCars().size();
        return n;
    }
};

}  // namespace

// The measured steps live in functions of their own, with external linkage so that their names
// are plain, and an instruction count can be taken of exactly them (one benchmark at a time):
//   valgrind --tool=callgrind --toggle-collect='tk::bench::MeasuredFrame*'
//       build/release/bench/game_frame --benchmark_filter='BM_GameFrame_Map2_12LanesFull$'
//       --benchmark_min_time=0.05
//   valgrind --tool=callgrind --toggle-collect='tk::bench::MeasuredBareFrame*'
//       build/release/bench/game_frame --benchmark_filter=BM_BareLoop --benchmark_min_time=0.05
// (each on one line), and divide the total by the count of measured calls the program prints at
// its end: the benchmark library runs each benchmark more than once to settle its iterations.
// This library takes the minimum time as a plain number of seconds ("0.05", not "0.05s").
namespace bench {
struct BareCar;
[[gnu::noinline]] void MeasuredFrame(Game& game);
[[gnu::noinline]] void MeasuredBareFrame(std::vector<BareCar>& cars);

long measuredCalls = 0;

void MeasuredFrame(Game& game) {
    ++measuredCalls;
    gMeasuring = true;
    game.Step(kFrame);
    gMeasuring = false;
}
}  // namespace bench

namespace {
using bench::MeasuredFrame;

void RunGameFrames(benchmark::State& state, int lanes, bool everything = true, bool maxed = false) {
    BusyGame busy(lanes, everything, maxed);
    long frames = 0, saveFrames = 0, allocations = 0, saveAllocations = 0;
    for (auto _ : state) {
        busy.Tap(frames);
        const long allocationsBefore = gFrameAllocations.load();
        const long savesBefore = busy.store.saves;
        MeasuredFrame(*busy.game);
        const long made = gFrameAllocations.load() - allocationsBefore;
        if (busy.store.saves != savesBefore) {
            ++saveFrames;
            saveAllocations += made;
        } else {
            allocations += made;
        }
        ++frames;
    }
    state.counters["cars"] = static_cast<double>(busy.Cars());
    // Frames without a save, which must not touch the heap, and the autosaves (every 30 s of play).
    state.counters["allocs/frame"] =
        frames > saveFrames ? static_cast<double>(allocations) / static_cast<double>(frames - saveFrames)
                            : 0.0;
    state.counters["autosaves"] = static_cast<double>(saveFrames);
    state.counters["allocs/autosave"] =
        saveFrames ? static_cast<double>(saveAllocations) / static_cast<double>(saveFrames) : 0.0;
}

void BM_GameFrame_Map2_12LanesFull(benchmark::State& state) {
    RunGameFrames(state, 12);
}
// Map 2 at its maximum: all twelve lanes, every level at the top, pace 4 and a player tapping.
void BM_GameFrame_Map2_Max(benchmark::State& state) {
    RunGameFrames(state, 12, true, true);
}
void BM_GameFrame_Map2_1LaneFull(benchmark::State& state) {
    RunGameFrames(state, 1);
}
// The traffic alone: 12 full lanes at pace 4, no city, booster, ship or taps.
void BM_TrafficFrame_Map2_12LanesFull(benchmark::State& state) {
    RunGameFrames(state, 12, false);
}
void BM_TrafficFrame_Map2_1LaneFull(benchmark::State& state) {
    RunGameFrames(state, 1, false);
}

constexpr int kLanes = 12, kCars = 26;

}  // namespace

// The same cars as plain numbers: each steps forward and keeps 3 units behind the one ahead.
struct bench::BareCar {
    float x, front, back;
    bool atToll, passed, shouldMove;
};

void bench::MeasuredBareFrame(std::vector<BareCar>& cars) {
    ++measuredCalls;
    const float step = 0.15f * 4.0f;
    for (int lane = 0; lane < kLanes; ++lane) {
        BareCar* c = &cars[static_cast<std::size_t>(lane * kCars)];
        for (int i = 0; i < kCars; ++i) {
            BareCar& car = c[i];
            if (car.atToll) continue;
            const float s = car.passed ? step * 1.5f : step;
            if (car.shouldMove) {
                car.x += s;
                car.front += s;
                car.back += s;
            }
            if (i > 0) {
                const BareCar& ahead = c[i - 1];
                car.shouldMove =
                    !(std::abs(car.front - ahead.back) < 3.0f || (!car.passed && car.front > ahead.back));
            }
        }
    }
}

namespace {
using bench::BareCar;

void BM_BareLoop_312Cars(benchmark::State& state) {
    std::vector<BareCar> cars;
    for (int lane = 0; lane < kLanes; ++lane)
        for (int i = 0; i < kCars; ++i) {
            const float x = -8.0f * static_cast<float>(i);
            cars.push_back({x, x + 2.3f, x - 2.3f, i == 0, false, true});
        }
    for (auto _ : state) {
        bench::MeasuredBareFrame(cars);
        benchmark::DoNotOptimize(cars.data());
        benchmark::ClobberMemory();
    }
    state.counters["cars"] = static_cast<double>(cars.size());
}

BENCHMARK(BM_GameFrame_Map2_12LanesFull);
BENCHMARK(BM_GameFrame_Map2_Max);
BENCHMARK(BM_GameFrame_Map2_1LaneFull);
BENCHMARK(BM_TrafficFrame_Map2_12LanesFull);
BENCHMARK(BM_TrafficFrame_Map2_1LaneFull);
BENCHMARK(BM_BareLoop_312Cars);

}  // namespace
}  // namespace tk

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::fprintf(stderr, "measured calls: %ld, allocations in them: %ld\n", tk::bench::measuredCalls,
                 gFrameAllocations.load());
    return 0;
}
