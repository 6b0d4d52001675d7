// What writing a balance costs in each notation: an amount never written before (a balance that
// changes with every car), so the converter's few remembered texts do not help.
#include <benchmark/benchmark.h>

#include <string>

#include "content/GameStatics.h"
#include "economy/CurrencyStringConverter.h"

namespace {

void BM_MoneyText(benchmark::State& state) {
    tk::ResetGameStatics();
    tk::CurrencyStringConverter::SetNotation(static_cast<tk::MoneyNotation>(state.range(0)));
    double amount = 3.857817e9;
    for (auto _ : state) {
        amount += 17.25;
        benchmark::DoNotOptimize(tk::CurrencyStringConverter::ConvertCurrencyToString(amount));
    }
    state.SetLabel(std::string(tk::MoneyNotationName(tk::CurrencyStringConverter::Notation())));
    tk::ResetGameStatics();
}
BENCHMARK(BM_MoneyText)->DenseRange(0, tk::kMoneyNotationCount - 1);

}  // namespace

BENCHMARK_MAIN();
