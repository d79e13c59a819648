#pragma once
// A record past the tutorial, so that loading keeps it (the current record of UserData).
#include "player/UserData.h"

inline void MakePlayedRecord(int gem) {
  UserData::Initialize();
  PlayerStat& p = UserData::GetPlayerData();
  p.villageState[VillageType::Neo_Abydos].state = Building_Direction::Build_Complete;
  p.villageState[VillageType::Luxor].state = Building_Direction::Buildable;
  p.specialBuildingState[SpecialBuildingType::PigeonHouse].state = Building_Direction::Build_Complete;
  p.specialBuildingState[SpecialBuildingType::Hotel].state = Building_Direction::Buildable;
  p.isTutorialClear = true;
  p.gem = gem;
}
