// record_fixture SETTINGS [--tutorial-clear] [--built TYPE:LEVEL]... [--village TYPE:LEVEL]... [--gold N]
//                         [--gems N] [--autotap SECONDS] [--night] [--nile-due] [--exit-time TEXT]
//                         [--attendance N] [--no-attendance-due]
//                         [--solar N] [--pyramid LEVEL]
//                         [--free-gacha] [--summoned] [--animal TYPE:LEVEL]...
//                         [--since SECONDS] [--residents] [--late-game]
// Writes a player record into a settings file for the script tests: a new record with the
// starting plots open (as after the tutorial's first steps), changed as the options say.
// --late-game: past the tutorial, the pyramid complete, every village and special building at
// its last level with its residents, all eight animals, today's attendance gift taken.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/Device.h"
#include "engine/Settings.h"
#include "player/UserData.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: record_fixture SETTINGS [options]\n");
    return 2;
  }
  eng::Settings settings(argv[1]);
  eng::SetSettings(&settings);
  UserData::Initialize();
  PlayerStat& p = UserData::GetPlayerData();
  p.villageState[VillageType::Luxor].state = Building_Direction::Buildable;
  p.specialBuildingState[SpecialBuildingType::PigeonHouse].state = Building_Direction::Buildable;
  p.specialBuildingState[SpecialBuildingType::Hotel].state = Building_Direction::Buildable;
  // Every built village housing the villagers its level brings (1, 6, 11 and 16).
  auto residents = [&p] {
    for (auto& [type, s] : p.villageState) {
      if (s.state != Building_Direction::Build_Complete) continue;
      s.worker_woman_num = 1;
      s.noble_man_num = s.level >= 6 ? 1 : 0;
      s.worker_man_num = s.level >= 11 ? 1 : 0;
      s.noble_woman_num = s.level >= 16 ? 1 : 0;
    }
  };
  auto noAttendanceDue = [&p] {
    // Today's gift taken (dated a day ahead, so no midnight or zone can make it due).
    p.attendanceDay =
        DateTime(eng::GetDevice().UtcNowTicks() + eng::GetDevice().UtcOffsetTicks(eng::GetDevice().UtcNowTicks()))
            .Date()
            .AddDays(1);
  };
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    const char* next = i + 1 < argc ? argv[i + 1] : nullptr;
    if (a == "--tutorial-clear") {
      p.isTutorialClear = true;
    } else if (a == "--built" && next) {
      const std::string v = argv[++i];
      const auto colon = v.find(':');
      auto& s = p.specialBuildingState[static_cast<SpecialBuildingType>(std::atoi(v.substr(0, colon).c_str()))];
      s.state = Building_Direction::Build_Complete;
      s.level = colon == std::string::npos ? 1 : std::atoi(v.substr(colon + 1).c_str());
    } else if (a == "--village" && next) {
      const std::string v = argv[++i];
      const auto colon = v.find(':');
      auto& s = p.villageState[static_cast<VillageType>(std::atoi(v.substr(0, colon).c_str()))];
      s.state = Building_Direction::Build_Complete;
      s.level = colon == std::string::npos ? 1 : std::atoi(v.substr(colon + 1).c_str());
    } else if (a == "--residents") {
      residents();
    } else if (a == "--late-game") {
      p.isTutorialClear = true;
      p.currentPyramidLevel = static_cast<Pyramid_Level>(7);
      for (int v = 0; v < 10; ++v) {
        auto& s = p.villageState[static_cast<VillageType>(v)];
        s.state = Building_Direction::Build_Complete;
        s.level = 50;
      }
      for (int b = 0; b < static_cast<int>(SpecialBuildingType::Count); ++b) {
        auto& s = p.specialBuildingState[static_cast<SpecialBuildingType>(b)];
        s.state = Building_Direction::Build_Complete;
        s.level = 10;
      }
      for (int t = 0; t < 8; ++t) {
        auto& s = p.animalState[static_cast<AnimalType>(t)];
        s.isUnlock = true;
        s.level = 5;
      }
      residents();
      noAttendanceDue();
    } else if (a == "--since" && next) {
      // The last change of day or night was this many seconds ago (the next start's time of day).
      const double ago = std::atof(argv[++i]);
      p.lastUpdateTime = DateTime(eng::GetDevice().LocalNowTicks() - static_cast<int64_t>(ago * eng::kTicksPerSecond),
                                  DateTimeKind::Local);
    } else if (a == "--solar" && next) {
      p.SetCurrentSolar(Ulimf(Decimal(std::atoll(argv[++i]))));
    } else if (a == "--night") {
      // Left at nightfall just now: the next start restores the evening.
      p.isDay = false;
    } else if (a == "--gold" && next) {
      p.SetCurrentGold(Ulimf(Decimal(std::atoll(argv[++i]))));
    } else if (a == "--pyramid" && next) {
      // The pyramid level as the player sees it (1 … 8); its buildings and villages stay as they are.
      p.currentPyramidLevel = static_cast<Pyramid_Level>(std::atoi(argv[++i]) - 1);
    } else if (a == "--gems" && next) {
      p.SetCurrentGem(std::atoi(argv[++i]));
    } else if (a == "--nile-due") {
      // The Nile ship came while the game was away (any time in the past will do).
      p.nextNileRewardTime = DateTime::FromParts(2021, 1, 1);
      p.nileRewardTimeStamp = 3600.0f;
    } else if (a == "--free-gacha") {
      // The pyramid's free summon is waiting.
      p.isFreeGacha = true;
    } else if (a == "--summoned") {
      // The first summon (always the Great Dane) is behind the player.
      p.isFirstGacha = false;
    } else if (a == "--animal" && next) {
      const std::string v = argv[++i];
      const auto colon = v.find(':');
      auto& s = p.animalState[static_cast<AnimalType>(std::atoi(v.substr(0, colon).c_str()))];
      s.isUnlock = true;
      s.level = colon == std::string::npos ? 1 : std::atoi(v.substr(colon + 1).c_str());
    } else if (a == "--autotap" && next) {
      p.isAutoTap = true;
      p.autoRemainTime = static_cast<float>(std::atof(argv[++i]));
    } else if (a == "--exit-time" && next) {
      // The stored exit time of the offline reward, as the game writes it ("MM/dd/yyyy HH:mm:ss").
      settings.SetString("ExitTime", argv[++i]);
    } else if (a == "--no-attendance-due") {
      noAttendanceDue();
    } else if (a == "--attendance" && next) {
      p.attendanceCount = std::atoi(argv[++i]);  // the next attendance gift, 1 to 5
    } else {
      std::fprintf(stderr, "record_fixture: unknown option %s\n", a.c_str());
      return 2;
    }
  }
  const bool ok = UserData::SaveData(false, false);
  eng::SetSettings(nullptr);
  return ok ? 0 : 1;
}
