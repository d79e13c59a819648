// The local save of a late-game record: serialise + Base64 + flush, and read + decode +
// validate; and the same work done by .NET's binary formatter under Mono, for the ratio.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <chrono>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "player/Base64.h"
#include "player/PlayerStatCodec.h"
#include "player/UserData.h"

namespace {

namespace fs = std::filesystem;

// A player near the end of the game: everything built and levelled, animals owned, quests and
// pigeons under way, large amounts.
PlayerStat LateRecord() {
  // The default record is made in UserData, copied into p and then released, so a caller that
  // needs a current player has to install the returned record itself.
  UserData::Initialize();
  PlayerStat p = UserData::GetPlayerData();
  UserData::playerData.reset();
  // A fixed moment instead of the clock, so the dates in the record are the same on every run.
  const DateTime now = DateTime::FromParts(2026, 3, 14, 15, 9, 26, 535, DateTimeKind::Local);
  p.currentPyramidLevel = Pyramid_Level::Pyramid_Level_7;
  p.isTutorialClear = true;
  int level = 3;
  for (auto& [type, v] : p.villageState) {
    v.state = type <= VillageType::Zawty ? Building_Direction::Build_Complete : Building_Direction::Buildable;
    // The running level grows before it is stored: from 3, the first villages get 20, 37 and 54.
    v.level = level += 17;
    v.lastCostSec = 0.25f * static_cast<float>(type);
    v.fxDirectSec = 1.0f / 3.0f;
    v.noble_man_num = 2;
    v.noble_woman_num = 1;
    v.worker_man_num = static_cast<int>(type);
    v.worker_woman_num = 9;
  }
  for (auto& [type, s] : p.specialBuildingState) {
    s.state = type == SpecialBuildingType::Ra ? Building_Direction::Buildable : Building_Direction::Build_Complete;
    s.level = 10 + static_cast<int>(type);
  }
  for (auto& [type, a] : p.animalState) {
    // Even types are unlocked, and only those get a reward time, 0 to 6 hours ahead: type 4 waits
    // 4 hours, type 8 waits 1 (8 % 7).
    a.isUnlock = static_cast<int>(type) % 2 == 0;
    a.level = 5;
    a.currentExp = 120 + static_cast<int>(type);
    a.isFirstReward = false;
    if (a.isUnlock) a.nextRewardTime = now.AddHours(static_cast<int>(type) % 7);
  }
  p.upgradeQuestList = {3, 7, 12};
  p.buildQuestList = {0, 4, 5, 6, 8};
  p.todayDailyQuest.Add(QuestType::Daily_Nile, DailyQuestInfo(now.Date()));
  p.todayDailyQuest.Add(QuestType::Daily_Gacha, DailyQuestInfo(now.Date()));
  p.todayDailyQuest.Add(QuestType::Daily_Complete, DailyQuestInfo(now.Date()));
  p.dailyQuestCount[QuestType::Daily_ManualTap] = 1234;
  p.dailyQuestDay = now.Date();
  p.houseVillageCount = 9;
  p.currentGold = Ulimf("G", Decimal::Parse("512.345"));
  p.currentGold.remainder = Decimal::Parse("1.50");
  p.secGold = Ulimf("E", Decimal::Parse("77.5"));
  p.currentSolar = Ulimf("F", Decimal::Parse("3.25"));
  p.gem = 31337;
  p.attendanceDay = now.Date();
  p.attendanceCount = 4;
  for (int i = 0; i < 5; ++i) {
    // Fills the first five entries in place, so the list must already hold them. For i = 3: 90
    // minutes, 3 gems, village type 6 and an amount built from 103.
    HomingPigeon& h = (*p.homingPigeonList)[static_cast<size_t>(i)];
    h.isUnlock = true;
    h.rewardMinutes = 30 * i;
    h.rewardGem = i;
    h.villageType = static_cast<VillageType>(i * 2);
    h.pigeonDir = HomingPigeonDir::Send;
    h.rewardTime = now.AddMinutes(30 * i);
    h.rewardGold = Ulimf("D", Decimal(100 + i));
  }
  return p;
}

// Owns a directory named after the process id and removes it when destroyed. Declare it before the
// eng::Settings that uses its path, so the settings object is destroyed first. Two of these alive
// at once in one process would share the same directory.
class TempSettings {
 public:
  TempSettings() {
    dir_ = fs::temp_directory_path() / ("sandreach_bench_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    path_ = (dir_ / "settings.db").string();
  }
  ~TempSettings() { fs::remove_all(dir_); }
  const std::string& path() const { return path_; }

 private:
  fs::path dir_;
  std::string path_;
};

// Times UserData::SaveData() as a whole, through the global settings and the global player record,
// both of which are installed before the loop and cleared after it.
void BM_SaveLateRecord(benchmark::State& state) {
  eng::Log::SetConsole(false);
  TempSettings tmp;
  eng::Settings settings(tmp.path());
  eng::SetSettings(&settings);
  // LateRecord() resets playerData on its way, so the new record can only be installed once that
  // call has returned.
  UserData::playerData = std::make_unique<PlayerStat>(LateRecord());
  size_t bytes = 0;
  for (auto _ : state) {
    UserData::GetPlayerData().gem += 1;  // every save writes a changed record
    if (!UserData::SaveData()) state.SkipWithError("save failed");
    // Overwritten on each pass, so the counter shows the text length of the last save.
    bytes = settings.GetString(UserData::kGameDataKey).size();
  }
  state.counters["text_bytes"] = static_cast<double>(bytes);
  // Clears the global pointer before the local settings object it points to goes out of scope.
  eng::SetSettings(nullptr);
  UserData::playerData.reset();
}
BENCHMARK(BM_SaveLateRecord)->Unit(benchmark::kMicrosecond);

// The same without the flush to disk: what the game's own code costs.
void BM_SerialiseAndBase64LateRecord(benchmark::State& state) {
  const PlayerStat p = LateRecord();
  for (auto _ : state) benchmark::DoNotOptimize(UserData::ToStoredText(p));
}
BENCHMARK(BM_SerialiseAndBase64LateRecord)->Unit(benchmark::kMicrosecond);

// Writes the record to a file once, then opens, reads, decodes and validates it on every
// iteration.
void BM_LoadLateRecord(benchmark::State& state) {
  TempSettings tmp;
  {
    // This object lives only in the inner block, so it is gone before the timed loop opens the
    // same path.
    eng::Settings s(tmp.path());
    s.SetString(UserData::kGameDataKey, UserData::ToStoredText(LateRecord()));
    s.Save();
  }
  for (auto _ : state) {
    eng::Settings s(tmp.path());  // read: the file opened as at start
    auto record = UserData::FromStoredText(s.GetString(UserData::kGameDataKey));
    // The null test comes first, so a failed decode is never dereferenced.
    if (!record || !UserData::PassesValidityTest(*record, true)) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(record);
  }
}
BENCHMARK(BM_LoadLateRecord)->Unit(benchmark::kMicrosecond);

// Starts from text already in memory; the gap to BM_LoadLateRecord is the cost of opening and
// reading the settings.
void BM_Base64DecodeAndValidateLateRecord(benchmark::State& state) {
  const std::string text = UserData::ToStoredText(LateRecord());
  for (auto _ : state) {
    auto record = UserData::FromStoredText(text);
    if (!record || !UserData::PassesValidityTest(*record, true)) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(record);
  }
}
BENCHMARK(BM_Base64DecodeAndValidateLateRecord)->Unit(benchmark::kMicrosecond);

// .NET's binary formatter on the same record (our bytes, which it reads as its own), timed by a
// small Mono program compiled on first use; reported as manual time per operation.
std::map<std::string, double> MonoTimes() {
  // Kept for the whole process, so both Mono benchmarks share one compile and one run.
  static std::map<std::string, double> times;
  static bool done = false;
  if (done) return times;
  // Set before the work, so a failed attempt is not repeated: later calls return the empty map at
  // once.
  done = true;
  const fs::path dir = fs::temp_directory_path() / ("sandreach_mono_bench_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string src = SANDREACH_SOURCE_DIR;
  // The record classes must live in an assembly named as the game's.
  const std::string exe = (dir / "Assembly-CSharp.exe").string();
  const std::string input = (dir / "late.b64").string();
  // The unnamed stream closes at the end of this statement, so the text is on file before Mono
  // reads it.
  std::ofstream(input) << UserData::ToStoredText(LateRecord());
  const std::string build = "mcs -nologo -out:" + exe + " " + src + "/bench/player/MonoTiming.cs " + src +
                            "/tests/player/peer/Record.cs > /dev/null 2>&1";
  // If the build fails the map stays empty, which MonoBench reports as a skipped benchmark.
  if (std::system(build.c_str()) == 0) {
    // 2000 is the same number as n in OursNs.
    FILE* p = ::popen(("mono " + exe + " 2000 < " + input).c_str(), "r");
    char line[128];
    while (p && std::fgets(line, sizeof line, p)) {
      char name[16];
      double ns;
      // Keeps only lines made of a name and a number: "save 50000" stores 50000 under "save". The
      // width 15 leaves room in name for the terminating zero.
      if (std::sscanf(line, "%15s %lf", name, &ns) == 2) times[name] = ns;
    }
    if (p) ::pclose(p);
  }
  fs::remove_all(dir);
  return times;
}

// Our time per operation for the same work, measured here so the ratio comes from one run.
double OursNs(const std::string& which) {
  // Record and text are prepared before the clock starts. Any name other than "save" is measured
  // as a load.
  const PlayerStat p = LateRecord();
  const std::string text = UserData::ToStoredText(p);
  const int n = 2000;
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < n; ++i) {
    if (which == "save")
      benchmark::DoNotOptimize(UserData::ToStoredText(p));
    else
      benchmark::DoNotOptimize(UserData::PassesValidityTest(*UserData::FromStoredText(text), true));
  }
  // Mean over the n passes: 100 ms in total is 100,000,000 ns / 2000 = 50,000 ns per operation.
  return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / n;
}

// Runs nothing of Mono's inside the loop; it only hands over the time MonoTimes() already
// measured. The count() check matters because times[which] would otherwise add a zero entry for a
// missing name.
void MonoBench(benchmark::State& state, const char* which) {
  auto times = MonoTimes();
  if (!times.count(which)) {
    state.SkipWithError("mono or mcs not available");
    return;
  }
  // Manual time is given in seconds: 50,000 ns becomes 0.00005 s, shown as 50 us.
  for (auto _ : state) state.SetIterationTime(times[which] / 1e9);
  // Above 1 means Mono took longer: 50,000 ns against 10,000 ns gives 5.
  state.counters["mono_over_ours"] = times[which] / OursNs(which);
}
void BM_MonoSerialiseAndBase64LateRecord(benchmark::State& state) { MonoBench(state, "save"); }
void BM_MonoBase64DecodeAndValidateLateRecord(benchmark::State& state) { MonoBench(state, "load"); }
// UseManualTime makes the library report the value set by SetIterationTime. One iteration is
// enough, since each would report the same stored figure.
BENCHMARK(BM_MonoSerialiseAndBase64LateRecord)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MonoBase64DecodeAndValidateLateRecord)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);

}  // namespace
