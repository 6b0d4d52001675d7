// One step of a spark pool, beside the loop over records it replaced, for a pool of a few sparks
// (a lane's stream) and a full one (a burst): the spent sparks are put back each round, so every
// round steps the same number. Then the flight alone, in vectors of four and of eight.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/render/ParticleFlight.h"
#include "engine/render/ParticlePool.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr float kFall = 18.0f * kDt;

tk::Particle Spark(int i) {
    tk::Particle p;
    p.position = {0.5f * static_cast<float>(i), 1.0f, -2.0f};
    p.velocity = {0.25f * static_cast<float>(i % 7) - 0.75f, 9.0f, 0.125f * static_cast<float>(i % 5)};
    p.lifetime = 0.4f + 0.01f * static_cast<float>(i % 30);
    return p;
}

void BM_ParticlePool_Step(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    tk::ParticlePool pool;
    pool.Reserve(n);
    int next = 0;
    for (auto _ : state) {
        while (!pool.full()) pool.Add(Spark(next++));
        pool.Step(kDt, kFall);
        benchmark::ClobberMemory();
    }
    state.counters["sparks"] = n;
}

void BM_ParticleRecords_Step(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<tk::Particle> sparks;
    sparks.reserve(static_cast<std::size_t>(n));
    int next = 0;
    for (auto _ : state) {
        while (static_cast<int>(sparks.size()) < n) sparks.push_back(Spark(next++));
        int alive = static_cast<int>(sparks.size());
        for (int i = 0; i < alive;) {
            tk::Particle& p = sparks[static_cast<std::size_t>(i)];
            p.age += kDt;
            if (p.age >= p.lifetime) {
                p = sparks[static_cast<std::size_t>(--alive)];
                continue;
            }
            p.velocity.y -= kFall;
            p.position += p.velocity * kDt;
            ++i;
        }
        sparks.resize(static_cast<std::size_t>(alive));
        benchmark::ClobberMemory();
    }
    state.counters["sparks"] = n;
}

// The sparks never die here (their lifetimes are long), so nothing but the flight is timed.
void RunFlight(benchmark::State& state, tk::SparkFlightStep step) {
    if (!step) {
        state.SkipWithError("this processor has no such step");
        return;
    }
    const int n = static_cast<int>(state.range(0));
    std::vector<tk::SparkBlock> blocks(static_cast<std::size_t>((n + tk::kSparkBlock - 1) / tk::kSparkBlock));
    for (tk::SparkBlock& b : blocks)
        for (float& t : b.lifetime) t = 1e30f;
    std::vector<std::uint8_t> spent(blocks.size());
    for (auto _ : state) {
        benchmark::DoNotOptimize(step(blocks.data(), n, kDt, kFall, spent.data()));
        benchmark::ClobberMemory();
    }
    state.counters["sparks"] = n;
}

void BM_SparkFlight_Plain(benchmark::State& state) {
    RunFlight(state, &tk::StepSparkFlightPlain);
}

void BM_SparkFlight_Wide(benchmark::State& state) {
    RunFlight(state, tk::WideSparkFlight());
}

}  // namespace

BENCHMARK(BM_ParticlePool_Step)->Arg(4)->Arg(48);
BENCHMARK(BM_ParticleRecords_Step)->Arg(4)->Arg(48);
BENCHMARK(BM_SparkFlight_Plain)->Arg(40)->Arg(480);
BENCHMARK(BM_SparkFlight_Wide)->Arg(40)->Arg(480);
BENCHMARK_MAIN();
