// Money arithmetic runs on every payout and every affordability check, so it should stay cheap.
#include <benchmark/benchmark.h>

#include <array>

#include "core/Money.h"

namespace thornvale {
namespace {

// Amounts spread over several magnitudes, so additions take both the equal and the converting path.
std::array<Money, 8> MixedAmounts() {
    // The order matters to the benchmarks below, which pair entries by a fixed offset modulo 8.
    return {Money(750, Currency::none), Money(2.5, Currency::k), Money(999, Currency::k),
            Money(1.25, Currency::m),   Money(40, Currency::m),  Money(3, Currency::b),
            Money(612, Currency::aa),   Money(7.5, Currency::ah)};
}

// With offset 3, i = 0 adds 750 and 1.25 m, and at i = 7 the index wraps to 2, so 7.5 ah meets 999
// k.
void BM_MoneyAddMixedMagnitudes(benchmark::State& state) {
    const auto amounts = MixedAmounts();
    std::size_t i = 0;
    for (auto _ : state) {
        Money sum = amounts[i % amounts.size()] + amounts[(i + 3) % amounts.size()];
        benchmark::DoNotOptimize(sum);
        ++i;
    }
}
BENCHMARK(BM_MoneyAddMixedMagnitudes);

// One iteration is a whole run of 1000 additions, each with its own multiplication, so the
// reported time covers all of them. The total starts afresh each time and grows by 12.625 a step
// to about 12625.
void BM_MoneyAccumulateIncome(benchmark::State& state) {
    const Money income(12.5, Currency::none);
    for (auto _ : state) {
        Money total;
        for (int day = 0; day < 1000; ++day) total += income * 1.01;
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_MoneyAccumulateIncome);

void BM_MoneyMultiply(benchmark::State& state) {
    const auto amounts = MixedAmounts();
    std::size_t i = 0;
    for (auto _ : state) {
        Money product = amounts[i % amounts.size()] * 1.75;
        benchmark::DoNotOptimize(product);
        ++i;
    }
}
BENCHMARK(BM_MoneyMultiply);

// Offset 5 gives both answers: i = 0 asks whether 750 covers 3 b, i = 3 whether 1.25 m covers 750.
void BM_MoneyGreaterOrEqual(benchmark::State& state) {
    const auto amounts = MixedAmounts();
    std::size_t i = 0;
    for (auto _ : state) {
        bool affordable = amounts[i % amounts.size()] >= amounts[(i + 5) % amounts.size()];
        benchmark::DoNotOptimize(affordable);
        ++i;
    }
}
BENCHMARK(BM_MoneyGreaterOrEqual);

}  // namespace
}  // namespace thornvale
