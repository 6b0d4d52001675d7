// What keyboard play costs: a Tab (the ring found again over the whole interface) and a frame
// while a button has the focus (the ring checks each frame that a finger could still reach it),
// beside a frame without focus.
#include <benchmark/benchmark.h>

#include <memory>

#include "content/Game.h"
#include "engine/World.h"
#include "engine/ui/FocusRing.h"
#include "engine/ui/KeyHandler.h"
#include "platform/Clock.h"
#include "platform/MemoryPreferenceStore.h"

namespace tk {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct FreshGame {
    MemoryPreferenceStore store;
    ManualClock clock{MakeLocalDateTime(2026, 5, 1, 12, 0, 0)};
    std::unique_ptr<Game> game;

    FreshGame() {
        GameServices services;
        services.store = &store;
        services.clock = &clock;
        services.seed = 7;
        game = std::make_unique<Game>(services);
        for (int i = 0; i < 120; ++i) Step();  // past the start-up, the first offers not yet due
    }
    void Step() {
        game->Step(kFrame);
        clock.Advance(TimeSpan::FromSeconds(kFrame));
    }
    FocusRing& ring() { return *game->world().GetService<FocusRing>(); }
};

void BM_Tab(benchmark::State& state) {
    FreshGame g;
    KeyHandler& keys = *g.game->world().GetService<KeyHandler>();
    for (auto _ : state) benchmark::DoNotOptimize(keys.PressKey({Key::Tab, false}));
}
BENCHMARK(BM_Tab);

// `focused`: a button of the ring has the focus through every measured frame.
void BM_Frame(benchmark::State& state) {
    FreshGame g;
    if (state.range(0) != 0) g.ring().Move(true);
    for (auto _ : state) g.Step();
    state.SetLabel(g.ring().focused() ? "focused" : "no focus");
}
BENCHMARK(BM_Frame)->Arg(0)->Arg(1);

}  // namespace
}  // namespace tk

BENCHMARK_MAIN();
