#include "world/PyramidController.h"

#include "player/UserData.h"

void PyramidController::PyramidModelSetting() { modelLevel = UserData::GetPlayerData().currentPyramidLevel; }
