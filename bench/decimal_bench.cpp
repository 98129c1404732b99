#include <benchmark/benchmark.h>

#include <zolt/core/decimal.hpp>

namespace {

using zolt::Decimal;

const Decimal kPrice = Decimal::parse("24567.35").value();
const Decimal kQuantity = Decimal::parse("75").value();
const Decimal kWide = Decimal::parse("12345678.901234567890123").value();

void BM_DecimalParse(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(Decimal::parse("24567.35"));
  }
}
BENCHMARK(BM_DecimalParse);

void BM_DecimalText(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(kPrice.text());
  }
}
BENCHMARK(BM_DecimalText);

void BM_DecimalMultiply(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(kPrice * kQuantity);
  }
}
BENCHMARK(BM_DecimalMultiply);

// A product past 96 bits, rounded back.
void BM_DecimalMultiplyRounded(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(kWide * kWide);
  }
}
BENCHMARK(BM_DecimalMultiplyRounded);

// An average price: an inexact quotient carried to full precision.
void BM_DecimalDivide(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(kPrice / 3);
  }
}
BENCHMARK(BM_DecimalDivide);

void BM_DecimalDivideWide(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(kPrice / kWide);
  }
}
BENCHMARK(BM_DecimalDivideWide);

}  // namespace
