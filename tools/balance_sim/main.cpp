// sandreach-sim: plays the real game for a number of days with a bot that visits like a regular
// player, and writes what happened (report.md, CSV files, PNG plots) into the output folder.
//
//   sandreach-sim --days N [--seed S] [--out DIR]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/balance_sim/BalanceSimulation.h"
#include "tools/balance_sim/SimReport.h"

namespace {

const char* kUsage = "usage: sandreach-sim --days N [--seed S] [--out DIR]\n";

// Returns the exit code 2 so that main can write "return Usage(...)"; 1 is kept for a run or a
// report that failed.
int Usage(const std::string& message) {
  std::fprintf(stderr, "sandreach-sim: %s\n%s", message.c_str(), kUsage);
  return 2;
}

// Accepts text only if all of it is a number in the range: "30" passes, while "30d", "" and "ten"
// don't. out keeps its value on failure.
bool WholeNumber(const char* text, long long min, long long max, long long& out) {
  char* end = nullptr;
  // strtoll sets errno on overflow but doesn't clear it on success, so an old value would make a
  // good number fail.
  errno = 0;
  const long long v = std::strtoll(text, &end, 10);
  if (errno || !end || *end || end == text || v < min || v > max) return false;
  out = v;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // Nothing is heard either: with no sound device the game decodes no sound (and SDL tries none).
  setenv("SDL_AUDIODRIVER", "none", 1);
  SimOptions options;
  bool haveDays = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    // Checked before the value is looked for, so a mistyped last option is reported as unknown and
    // not as lacking a value.
    if (arg != "--days" && arg != "--seed" && arg != "--out") return Usage("unknown option '" + arg + "'");
    if (i + 1 >= argc) return Usage(arg + " needs a value");
    const char* value = argv[++i];
    long long n = 0;
    if (arg == "--days") {
      if (!WholeNumber(value, 1, 3650, n)) return Usage("--days needs a whole number from 1 to 3650");
      options.days = static_cast<int>(n);
      haveDays = true;
    } else if (arg == "--seed") {
      // The upper limit is the largest signed 64-bit number, so the cast to uint64_t keeps the
      // value.
      if (!WholeNumber(value, 0, 0x7fffffffffffffffLL, n)) return Usage("--seed needs a whole number");
      options.seed = static_cast<uint64_t>(n);
    } else {
      if (!*value) return Usage("--out needs a folder");
      options.outDir = value;
    }
  }
  // SimOptions has a default number of days, but the command line must still name one.
  if (!haveDays) return Usage("--days is needed");

  SimResult result;
  BalanceSimulation sim(options);
  if (!sim.Run(result)) {
    std::fprintf(stderr, "sandreach-sim: %s\n", sim.error().c_str());
    return 1;
  }
  std::string error;
  if (!SimReport::WriteTables(result, &error)) {
    std::fprintf(stderr, "sandreach-sim: %s\n", error.c_str());
    return 1;
  }
  // The result is only remembered here: the tables are already written, so the summary is printed
  // even without plots, and the exit code reports the failure at the end.
  const bool plotted = SimReport::WritePlots(result, &error);
  std::printf("%d days, seed %llu: %d visits, %s in the game\n", options.days,
              static_cast<unsigned long long>(options.seed), result.visits,
              SimReport::Duration(result.playedSeconds).c_str());
  // Index 1 is level 2, the first that has to be reached; levels still at -1 print as "not
  // reached".
  for (std::size_t i = 1; i < result.pyramidAt.size(); ++i)
    std::printf("pyramid level %zu: %s\n", i + 1, SimReport::Duration(result.pyramidAt[i]).c_str());
  std::printf("gems earned %d, spent %d\n", result.gemsEarned, result.gemsSpent);
  std::printf("report: %s/report.md\n", options.outDir.c_str());
  std::printf("wall time: %.2f s (cpu %.2f s; launches %.2f s, quits %.2f s; %lld frames)\n", result.wallSeconds,
              result.cpuSeconds, result.launchWallSeconds, result.quitWallSeconds,
              static_cast<long long>(result.frames));
  if (!plotted) {
    std::fprintf(stderr, "sandreach-sim: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
