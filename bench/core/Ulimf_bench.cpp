// Speed of the big number on the amounts the game handles every frame. Counters: items/s is
// operations per second; allocs/op counts heap allocations inside the timed loop (should be 0).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "core/Ulimf.h"

namespace {
std::atomic<long> g_allocs{0};
}  // namespace

void* operator new(std::size_t n) {
  g_allocs.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// A positive amount of the given number of groups with a fraction, like gold after a while.
Ulimf Amount(int groups, int seed) {
  Ulimf u;
  u.intList.clear();
  for (int i = 0; i < groups; ++i) u.intList.push_back((seed * 7919 + i * 104729) % 1000);
  if (u.intList.back() == 0) u.intList.back() = 1;
  u.remainder = Decimal::FromBits(25, 0, 0, 2u << Decimal::ScaleShift);  // 0.25
  return u;
}

void Allocs(benchmark::State& state, long before) {
  state.counters["allocs/op"] =
      benchmark::Counter(double(g_allocs.load() - before), benchmark::Counter::kAvgIterations);
  state.SetItemsProcessed(state.iterations());
}

void BM_Add(benchmark::State& state) {
  Ulimf a = Amount(int(state.range(0)), 1), b = Amount(int(state.range(0)), 2);
  long before = g_allocs.load();
  for (auto _ : state) {
    Ulimf c = a + b;
    benchmark::DoNotOptimize(c);
  }
  Allocs(state, before);
}

// A village's pay each second: the gold held, plus an income two groups shorter.
void BM_AddIncome(benchmark::State& state) {
  const int groups = int(state.range(0));
  const Ulimf gold = Amount(groups, 9), income = Amount(groups > 2 ? groups - 2 : 1, 10);
  long before = g_allocs.load();
  for (auto _ : state) {
    Ulimf paid = gold + income;  // a fresh sum each time, so the held amount keeps its size
    benchmark::DoNotOptimize(paid);
  }
  Allocs(state, before);
}

void BM_Minus(benchmark::State& state) {
  Ulimf a = Amount(int(state.range(0)), 3), b = Amount(int(state.range(0)) - 1 > 0 ? int(state.range(0)) - 1 : 1, 4);
  long before = g_allocs.load();
  for (auto _ : state) {
    Ulimf c = a - b;
    benchmark::DoNotOptimize(c);
  }
  Allocs(state, before);
}

void BM_MultiplyDecimal(benchmark::State& state) {
  Ulimf a = Amount(int(state.range(0)), 5);
  const Decimal f = Decimal::FromBits(115, 0, 0, 2u << Decimal::ScaleShift);  // 1.15
  long before = g_allocs.load();
  for (auto _ : state) {
    Ulimf c = a * f;
    benchmark::DoNotOptimize(c);
  }
  Allocs(state, before);
}

void BM_Compare(benchmark::State& state) {
  Ulimf a = Amount(int(state.range(0)), 6), b = Amount(int(state.range(0)), 7);
  long before = g_allocs.load();
  for (auto _ : state) {
    bool x = a < b;
    bool y = a >= b;
    benchmark::DoNotOptimize(x);
    benchmark::DoNotOptimize(y);
    benchmark::ClobberMemory();
  }
  Allocs(state, before);
}

void BM_ToString(benchmark::State& state) {
  Ulimf a = Amount(int(state.range(0)), 8);
  for (auto _ : state) {
    std::string s = a.ToString();
    benchmark::DoNotOptimize(s);
  }
  state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BM_Add)->Arg(1)->Arg(5)->Arg(12);
BENCHMARK(BM_AddIncome)->Arg(5)->Arg(12);
BENCHMARK(BM_Minus)->Arg(1)->Arg(5)->Arg(12);
BENCHMARK(BM_MultiplyDecimal)->Arg(1)->Arg(5)->Arg(12);
BENCHMARK(BM_Compare)->Arg(1)->Arg(5)->Arg(12);
BENCHMARK(BM_ToString)->Arg(1)->Arg(5)->Arg(12);
