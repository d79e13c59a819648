// record_fixture SETTINGS [--tutorial-clear] [--built TYPE:LEVEL]... [--village TYPE:LEVEL]... [--gold N]
//                         [--gems N] [--autotap SECONDS] [--night] [--solar N] [--pyramid LEVEL]
// Writes a player record into a settings file for the script tests: a new record with the
// starting plots open (as after the tutorial's first steps), changed as the options say.
#include <cstdio>
#include <cstdlib>
#include <string>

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
    } else if (a == "--night") {
      // Left at nightfall just now: the next start restores the evening.
      p.isDay = false;
    } else if (a == "--gold" && next) {
      p.SetCurrentGold(Ulimf(Decimal(std::atoll(argv[++i]))));
    } else if (a == "--solar" && next) {
      p.SetCurrentSolar(Ulimf(Decimal(std::atoll(argv[++i]))));
    } else if (a == "--pyramid" && next) {
      // The pyramid level as the player sees it (1 … 8); its buildings and villages stay as they are.
      p.currentPyramidLevel = static_cast<Pyramid_Level>(std::atoi(argv[++i]) - 1);
    } else if (a == "--gems" && next) {
      p.SetCurrentGem(std::atoi(argv[++i]));
    } else if (a == "--autotap" && next) {
      p.isAutoTap = true;
      p.autoRemainTime = static_cast<float>(std::atof(argv[++i]));
    } else {
      std::fprintf(stderr, "record_fixture: unknown option %s\n", a.c_str());
      return 2;
    }
  }
  const bool ok = UserData::SaveData(false, false);
  eng::SetSettings(nullptr);
  return ok ? 0 : 1;
}
