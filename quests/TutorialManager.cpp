#include "quests/TutorialManager.h"

#include "player/UserData.h"

bool TutorialManager::IsTutorialComplete() { return !Instance || UserData::GetPlayerData().isTutorialClear; }
