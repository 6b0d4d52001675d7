// A new label turned into pixels, by the browser's rasterizer (stb_truetype) beside the window's
// (SDL_ttf). Labels are cached once drawn, so this is paid only when a text changes, as money
// labels do several times a second; both rasterizers keep the glyphs they have drawn, so this is
// the cost of a string whose letters have been seen before, the usual case.
#include <benchmark/benchmark.h>

#include "app/sdl/TtfTextRasterizer.h"
#include "render/StbTextRasterizer.h"

namespace {

using namespace tk;

const char* const kLabels[] = {"$1.52M", "Tap to speed up the whole plaza!"};

void Rasterize(benchmark::State& state, TextRasterizer& rasterizer) {
    const char* label = kLabels[state.range(0)];
    const int size = static_cast<int>(state.range(1));
    TextBitmap bitmap;
    for (auto _ : state) {
        benchmark::DoNotOptimize(rasterizer.Rasterize(label, size, false, bitmap));
        benchmark::DoNotOptimize(bitmap.argb.data());
    }
    state.SetLabel(label);
}

void BM_StbRasterize(benchmark::State& state) {
    static StbTextRasterizer rasterizer(TtfTextRasterizer::DefaultFontPath());
    Rasterize(state, rasterizer);
}

void BM_TtfRasterize(benchmark::State& state) {
    static TtfTextRasterizer rasterizer;
    Rasterize(state, rasterizer);
}

}  // namespace

BENCHMARK(BM_StbRasterize)->Args({0, 33})->Args({1, 28})->Args({1, 76});
BENCHMARK(BM_TtfRasterize)->Args({0, 33})->Args({1, 28})->Args({1, 76});

BENCHMARK_MAIN();
