// What an analytics event costs the frame that sends it (formatting and buffering one line), and
// what the periodic hand-over of a batch to the file costs the frame that flushes it.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/Clock.h"
#include "platform/EventLog.h"
#include "platform/LocalEventServices.h"

namespace {

tk::ManualClock& BenchClock() {
    static tk::ManualClock clock(tk::MakeLocalDateTime(2026, 5, 1, 12, 0, 0));
    return clock;
}

// One purchase as the game reports it: a design event and an app event with three parameters.
void SendPurchase(tk::LocalAnalyticsService& analytics, tk::LocalAppEventService& appEvents, int level) {
    analytics.NewDesignEvent("Upgrade:Scene_0:CarSpeed:" + std::to_string(level));
    appEvents.LogAppEvent(
        "upgrade",
        {{"level", int64_t{level}}, {"map", int64_t{0}}, {"upgradeType", std::string("CarSpeed")}});
}

void BM_SendPurchaseIntoTheBuffer(benchmark::State& state) {
    auto sink = std::make_unique<tk::MemoryEventSink>();
    tk::MemoryEventSink* memory = sink.get();
    tk::EventLog log(BenchClock(), std::move(sink));
    tk::LocalAnalyticsService analytics(log);
    tk::LocalAppEventService appEvents(log);
    analytics.Initialize();
    int level = 0;
    for (auto _ : state) {
        SendPurchase(analytics, appEvents, ++level);
        if (log.bufferedBytes() > 64 * 1024) {
            state.PauseTiming();
            log.Flush();
            memory->text.clear();
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_SendPurchaseIntoTheBuffer);

// A batch of `range(0)` purchases (two lines each) appended to a file in the temp folder.
void BM_FlushABatchToAFile(benchmark::State& state) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("tk-bench-events-" + std::to_string(getpid()) + ".jsonl");
    tk::EventLog log(BenchClock(), std::make_unique<tk::EventFileSink>(file));
    tk::LocalAnalyticsService analytics(log);
    tk::LocalAppEventService appEvents(log);
    analytics.Initialize();
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < state.range(0); ++i) SendPurchase(analytics, appEvents, i);
        state.ResumeTiming();
        log.Flush();
    }
    std::filesystem::remove(file);
    std::filesystem::path rotated = file;
    rotated += ".1";
    std::filesystem::remove(rotated);
}
BENCHMARK(BM_FlushABatchToAFile)->Arg(1)->Arg(20);

}  // namespace

BENCHMARK_MAIN();
