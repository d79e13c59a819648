// Village production at a high level: the one-argument form walks the whole chain from level 1,
// the two-argument form steps once from the previous level's value (what villages keep).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "core/EgyptState.h"
#include "core/Functions.h"

namespace {

const EgyptState& Table() {
  static std::unique_ptr<EgyptState> table = [] {
    EgyptState::ResetInstance();
    auto t = std::make_unique<EgyptState>();
    std::string error;
    if (!t->Parsing(SANDREACH_DATA_DIR, &error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      std::abort();
    }
    return t;
  }();
  return *table;
}

void BM_VillageGoldProduction_Chain(benchmark::State& state) {
  Table();
  int level = static_cast<int>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(Functions::VillageGoldProduction(level));
}
BENCHMARK(BM_VillageGoldProduction_Chain)->Arg(200);

void BM_VillageGoldProduction_Step(benchmark::State& state) {
  Table();
  int level = static_cast<int>(state.range(0));
  Ulimf prev = Functions::VillageGoldProduction(level - 1);
  for (auto _ : state) benchmark::DoNotOptimize(Functions::VillageGoldProduction(level, prev));
}
BENCHMARK(BM_VillageGoldProduction_Step)->Arg(200);

}  // namespace
