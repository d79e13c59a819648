// Saves the player record to a settings file over and over, printing "saved N" after each save
// has returned, until it is killed. The kill test stops it in the middle of a save. (Named .cc so
// that the test executable's glob of *.cpp leaves this main out.)
#include <cstdio>
#include <string>

#include "engine/Log.h"
#include "engine/Settings.h"
#include "player/UserData.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: player_save_loop SETTINGS\n");
    return 2;
  }
  eng::Log::SetConsole(false);
  eng::Settings settings(argv[1]);
  if (!settings.IsOpen()) {
    std::fprintf(stderr, "%s\n", settings.Error().c_str());
    return 1;
  }
  eng::SetSettings(&settings);
  UserData::Initialize();
  PlayerStat& p = UserData::GetPlayerData();
  p.isTutorialClear = true;
  for (int n = 1;; ++n) {
    // Each save differs in size as well as content, so a torn write could not pass for a whole one.
    p.gem = n;
    p.upgradeQuestList.assign(static_cast<size_t>(n % 97), n);
    p.SetCurrentGold(Ulimf(Decimal(n)) * Decimal(1000));
    if (!UserData::SaveData()) return 1;
    std::printf("saved %d\n", n);
    std::fflush(stdout);
  }
}
