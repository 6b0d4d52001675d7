// Drawing one frame of a busy map: map 2 with all 12 lanes open and full of traffic, world and
// interface, into the offscreen software target that screenshots use.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/sdl/OffscreenRenderer.h"
#include "boosters/Booster_Base.h"
#include "content/Game.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/SceneData.h"
#include "engine/World.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "platform/Clock.h"
#include "platform/MemoryPreferenceStore.h"
#include "render/DrawList.h"
#include "render/FrameComposer.h"
#include "render/InterfaceRenderer.h"
#include "render/Painter.h"
#include "render/ScreenFit.h"
#include "render/WorldRenderer.h"
#include "traffic/Car.h"

namespace {

using namespace tk;

// A game on map 2 with 12 lanes open, spawning as fast as the traffic upgrade allows, stepped
// until the queues have filled.
struct BusyGame {
    MemoryPreferenceStore store;
    ManualClock clock{MakeLocalDateTime(2026, 5, 1, 12, 0, 0)};
    std::unique_ptr<Game> game;

    BusyGame() {
        GameServices services;
        services.store = &store;
        services.clock = &clock;
        services.seed = 7;
        game = std::make_unique<Game>(services);
        SceneData& map = game->gameManager().SceneDatas()[2];
        map.isUnlocked = true;
        map.unlockedLaneCount = 12;
        map.carSpawnRateLevel = 80;
        // The whole grown city in the city view, and the player tapping: lit cars, sparks at every gate.
        map.cityGrowthLevel = 3;
        map.cityBuildingsLevel = 2;
        game->gameManager().SwitchScene(2);
        Button* clicker = game->FindInterfaceObject("clickerButton")->GetComponent<Button>();
        for (int frame = 0; frame < 90 * 60; ++frame) {
            if (frame % 18 == 0) clicker->Press();
            game->Step(1.0f / 60);
        }
        // On screen as well: a booster's countdown, an offer and the ship at the dock (since 40 s).
        EventManager::ActivateBoost(BoosterType::Gold2X, 3600);
        game->world().FindObjectOfType<Booster_Base>(true)->ShowBooster();
        for (int frame = 0; frame < 60; ++frame) game->Step(1.0f / 60);
    }

    int Sparks() const {
        int sparks = 0;
        for (const auto& o : game->world().objects())
            if (auto* p = o->GetComponent<ParticleSystem>(); p && o->activeInHierarchy())
                sparks += p->aliveCount();
        return sparks;
    }

    int ActiveCars() const {
        int cars = 0;
        for (const auto& o : game->world().objects())
            if (o->activeInHierarchy() && o->GetComponent<Car>()) ++cars;
        return cars;
    }
};

BusyGame& Busy() {
    static BusyGame busy;
    return busy;
}

// What the player's machine pays per frame in our code: walking the scene, projecting, sorting and
// building the draw list (no rasterising).
void BM_ComposeBusyFrame(benchmark::State& state) {
    BusyGame& busy = Busy();
    OffscreenRenderer target;
    if (!target.ok()) {
        state.SkipWithError(target.error().c_str());
        return;
    }
    const ScreenFit box = ScreenFit::Reference();
    for (auto _ : state) {
        target.composer().Compose(busy.game->world(), &busy.game->canvas(), box);
        benchmark::DoNotOptimize(target.composer().list().vertices().data());
    }
    const auto& stats = target.composer().worldStats();
    state.counters["cars"] = busy.ActiveCars();
    state.counters["sparks"] = busy.Sparks();
    state.counters["meshes"] = stats.objects;
    state.counters["faces"] = stats.faces;
    state.counters["triangles"] = static_cast<double>(target.composer().list().triangleCount());
}
BENCHMARK(BM_ComposeBusyFrame)->Unit(benchmark::kMillisecond);

// The two halves of composing on their own: the world through the camera, then the interface.
void BM_DrawBusyWorld(benchmark::State& state) {
    BusyGame& busy = Busy();
    WorldRenderer renderer;
    DrawList list;
    const ScreenFit box = ScreenFit::Reference();
    for (auto _ : state) {
        list.Clear();
        renderer.Draw(busy.game->world(), box, list, &busy.game->canvas());
        benchmark::DoNotOptimize(list.vertices().data());
    }
    state.counters["culled"] = renderer.stats().culled;
}
BENCHMARK(BM_DrawBusyWorld)->Unit(benchmark::kMillisecond);

void BM_DrawBusyInterface(benchmark::State& state) {
    BusyGame& busy = Busy();
    OffscreenRenderer target;
    if (!target.ok()) {
        state.SkipWithError(target.error().c_str());
        return;
    }
    InterfaceRenderer renderer(target.composer().texts());
    Painter::Scratch scratch;
    DrawList list;
    const ScreenFit box = ScreenFit::Reference();
    for (auto _ : state) {
        list.Clear();
        Painter painter(list, box, &scratch);
        renderer.Draw(busy.game->canvas(), painter);
        benchmark::DoNotOptimize(list.vertices().data());
    }
    state.counters["triangles"] = static_cast<double>(list.triangleCount());
}
BENCHMARK(BM_DrawBusyInterface)->Unit(benchmark::kMillisecond);

// The whole frame in the software renderer, as a screenshot draws it.
void BM_RenderBusyFrameSoftware(benchmark::State& state) {
    BusyGame& busy = Busy();
    OffscreenRenderer target;
    if (!target.ok()) {
        state.SkipWithError(target.error().c_str());
        return;
    }
    for (auto _ : state) target.RenderFrame(busy.game->world(), &busy.game->canvas());
    state.counters["cars"] = busy.ActiveCars();
}
BENCHMARK(BM_RenderBusyFrameSoftware)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
