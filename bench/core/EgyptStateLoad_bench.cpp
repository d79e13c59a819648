// Loading the balance table: the shipped one, and the same with many extra keys (a modded or
// damaged file). Before line numbers were counted once, 40,000 extra keys took seconds.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "core/EgyptState.h"

namespace {

std::string WithExtraKeys(int extra) {
  std::ifstream in(std::string(SANDREACH_DATA_DIR) + "/Data/sandreach_stat0.xml", std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  std::string text = s.str();
  std::string group = "  <extra>\n";
  for (int i = 0; i < extra; ++i) {
    const std::string key = "extra_key" + std::to_string(i);
    group += "    <" + key + ">1</" + key + ">\n";
  }
  group += "  </extra>\n";
  const size_t end = text.rfind("</sandreach_stat>");
  text.insert(end, group);
  return text;
}

void BM_EgyptStateLoad(benchmark::State& state) {
  const std::string text = WithExtraKeys(static_cast<int>(state.range(0)));
  EgyptState::ResetInstance();
  for (auto _ : state) {
    EgyptState table;
    std::string error;
    if (!table.LoadFromText(text, &error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      std::abort();
    }
    benchmark::DoNotOptimize(table.time_daily());
  }
  state.SetLabel(std::to_string(text.size() / 1024) + " KiB");
}
BENCHMARK(BM_EgyptStateLoad)->Arg(0)->Arg(40000)->Arg(200000)->Unit(benchmark::kMillisecond);

}  // namespace
