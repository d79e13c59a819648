/*
 * Clears shared static state by calling the owning classes' reset functions or by overwriting the
 * value with a fixed one.
 */
#include "player/RecordStatics.h"

#include "core/EgyptState.h"
#include "core/EgyptUpgradeController.h"
#include "core/Ulimf.h"
#include "player/TimeServer.h"
#include "player/UserData.h"

void ResetRecordStatics() {
  UserData::ResetStatics();
  EgyptState::ResetInstance();
  EgyptUpgradeController::source = {};
  TimeServer::SetAddress("");
  Ulimf::SetNotation(Ulimf::Notation::Units);
}
