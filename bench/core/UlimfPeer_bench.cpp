// The big number against the JavaScript big-number library idle games use (break_infinity.js):
// the same four operations on the same values as bench/js/break_infinity_bench.js, one
// operation per iteration, so bench/js/compare.sh can print the ratio. Each operand comes in
// turn from a table of 4096 distinct amounts, as on the peer side.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/Ulimf.h"

namespace {

constexpr size_t kTable = 4096;

// Groups from the Park-Miller generator (state * 48271 mod 2^31 - 1, group = state mod 1000),
// least significant first, a zero top group made 1, plus 0.25: the peer script's amounts.
struct Table {
  std::vector<Ulimf> a, b;
  explicit Table(int groups) {
    uint64_t state = 12345;
    auto amount = [&] {
      Ulimf u;
      u.intList.clear();
      for (int i = 0; i < groups; ++i) {
        state = state * 48271 % 2147483647;
        u.intList.push_back(int32_t(state % 1000));
      }
      if (u.intList.back() == 0) u.intList.back() = 1;
      u.remainder = Decimal::FromBits(25, 0, 0, 2u << Decimal::ScaleShift);  // 0.25
      return u;
    };
    for (size_t i = 0; i < kTable; ++i) {
      a.push_back(amount());
      b.push_back(amount());
    }
  }
};

void BM_Peer_Add(benchmark::State& state) {
  const Table t(int(state.range(0)));
  size_t i = 0;
  for (auto _ : state) {
    Ulimf c = t.a[i] + t.b[i];
    benchmark::DoNotOptimize(c);
    i = (i + 1) & (kTable - 1);
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_Peer_Multiply(benchmark::State& state) {
  const Table t(int(state.range(0)));
  const Decimal factor = Decimal::FromBits(115, 0, 0, 2u << Decimal::ScaleShift);  // 1.15
  size_t i = 0;
  for (auto _ : state) {
    Ulimf c = t.a[i] * factor;
    benchmark::DoNotOptimize(c);
    i = (i + 1) & (kTable - 1);
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_Peer_Compare(benchmark::State& state) {
  const Table t(int(state.range(0)));
  size_t i = 0;
  int64_t hits = 0;  // counted as the peer script counts them
  for (auto _ : state) {
    hits += t.a[i] < t.b[i];
    i = (i + 1) & (kTable - 1);
  }
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed(state.iterations());
}

void BM_Peer_Text(benchmark::State& state) {
  const Table t(int(state.range(0)));
  size_t i = 0;
  for (auto _ : state) {
    std::string s = Ulimf::UlimfToString(t.a[i]);
    benchmark::DoNotOptimize(s);
    i = (i + 1) & (kTable - 1);
  }
  state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BM_Peer_Add)->Arg(1)->Arg(5)->Arg(12);
BENCHMARK(BM_Peer_Multiply)->Arg(1)->Arg(5)->Arg(12);
BENCHMARK(BM_Peer_Compare)->Arg(1)->Arg(5)->Arg(12);
BENCHMARK(BM_Peer_Text)->Arg(1)->Arg(5)->Arg(12);
