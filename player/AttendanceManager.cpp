/*
 * Decides whether the daily gift can be collected, pays it into the player's record and moves that
 * record on. CheckAttendance opens the board when a gift is due; PayGift tests IsDue again itself,
 * so it does not depend on the board having been opened properly. The day and the gift number live
 * in the PlayerStat from UserData, which the static methods share. Only the request to look again
 * later belongs to the instance.
 */
#include "player/AttendanceManager.h"

#include "core/EgyptState.h"
#include "engine/Log.h"
#include "game/GameManager.h"
#include "player/AttendanceUIController.h"
#include "player/DormantUIController.h"
#include "player/GameServicesManager.h"
#include "player/ServerClock.h"
#include "player/TimeServer.h"
#include "player/UserData.h"

// The index starts at 0. The type and amount lists are checked separately, so a list that is too
// short leaves its default, None or 0, as does a missing table.
AttendanceManager::Gift AttendanceManager::GiftAt(int index) {
  Gift g;
  const EgyptState* table = EgyptState::Instance;
  if (!table || index < 0) return g;
  const auto& types = table->attendance_type();
  const auto& amounts = table->attendance_amount();
  if (static_cast<size_t>(index) < types.size()) g.type = types[static_cast<size_t>(index)];
  if (static_cast<size_t>(index) < amounts.size()) g.amount = amounts[static_cast<size_t>(index)];
  return g;
}

int AttendanceManager::AttendanceCount() {
  PlayerStat& p = UserData::GetPlayerData();
  // This getter also repairs the record in memory. A stored 7 becomes (7 - 1) % 5 + 1 = 2, a 10
  // becomes 5, and 0 or a negative number becomes 1.
  if (p.attendanceCount < 1 || p.attendanceCount > kDays) {
    // 0 came from records older than the board; anything else is damage. Either way the cycle
    // goes on from a gift that exists.
    const int fixed = p.attendanceCount < 1 ? 1 : (p.attendanceCount - 1) % kDays + 1;
    eng::Log::Warning("attendance: stored gift number " + std::to_string(p.attendanceCount) + " is read as " +
                      std::to_string(fixed));
    p.attendanceCount = fixed;
  }
  return p.attendanceCount;
}

bool AttendanceManager::IsDue() {
  if (!ServerClock::IsServerTime()) return false;
  const PlayerStat& p = UserData::GetPlayerData();
  // No stored day means that no gift has been collected yet.
  if (!p.attendanceDay) return true;
  // Compares whole days: a gift taken late yesterday evening is due again right after the server's
  // midnight. A stored day later than today is not due.
  return p.attendanceDay->Date().Ticks() < ServerClock::Today().Ticks();
}

void AttendanceManager::CheckAttendance() {
  if (!ServerClock::IsServerTime()) return;
  if (!IsDue()) return;
  // Called only for its repair, so that the board opens on a valid number.
  AttendanceCount();
  if (AttendanceUIController* board = AttendanceUIController::Instance) board->OpenUI();
}

void AttendanceManager::RenewalAttendanceDay() {
  if (!ServerClock::IsServerTime()) return;
  PlayerStat& p = UserData::GetPlayerData();
  p.attendanceDay = ServerClock::Today();
  int count = AttendanceCount();
  // After the fifth gift the cycle restarts: 5 % 5 = 0 gives 1, while 3 simply gives 4.
  if (count % kDays == 0) count = 0;
  p.attendanceCount = count + 1;
}

// Any type other than Solar is counted as gold; 2 hours ask for 7200 seconds of production.
Ulimf AttendanceManager::ProductOf(RewardType type, int hours) {
  const int seconds = hours * 3600;
  return type == RewardType::Solar ? GameManager::GetSecSolarProduct(seconds) : GameManager::GetSecGoldProduct(seconds);
}

bool AttendanceManager::PayGift(std::string* shown) {
  if (!IsDue()) return false;
  PlayerStat& p = UserData::GetPlayerData();
  // Taken before RenewalAttendanceDay changes the count, as the gift lookup and the log line both
  // need the old number.
  const int number = AttendanceCount();
  const Gift gift = GiftAt(number - 1);
  std::string text = "x" + std::to_string(gift.amount);
  switch (gift.type) {
    case RewardType::Gold: {
      const Ulimf gold = ProductOf(RewardType::Gold, gift.amount);
      p.SetCurrentGold(p.currentGold + gold);
      text = "x" + Ulimf::UlimfToString(gold);
      break;
    }
    case RewardType::Solar: {
      const Ulimf solar = ProductOf(RewardType::Solar, gift.amount);
      p.SetCurrentSolar(p.currentSolar + solar);
      text = "x" + Ulimf::UlimfToString(solar);
      break;
    }
    case RewardType::Gem: p.SetCurrentGem(p.gem + gift.amount); break;
    case RewardType::Ticket:
      p.adsTicketNum += gift.amount;
      // Tickets are written straight to the field, so an open dormant window is told about them
      // here.
      if (DormantUIController* w = DormantUIController::Instance; w && w->isShown()) w->TicketSetting();
      break;
    default: eng::Log::Error("attendance: gift " + std::to_string(number) + " has no kind in the balance table"); break;
  }
  // The day moves on before the record is written: whatever stops the app after this save, the
  // stored record says "collected today".
  RenewalAttendanceDay();
  UserData::SaveData(GameServicesManager::GetIsSignIn(), false);
  eng::Log::Info("attendance gift " + std::to_string(number) + " collected: " + text);
  if (shown) *shown = text;
  return true;
}

void AttendanceManager::CheckAgainLater() {
  // The subscription is made once and kept; this flag decides whether the next server answer does
  // anything.
  recheck_ = true;
  if (serverTimeSub_.active()) return;
  serverTimeSub_ = TimeServer::Instance().serverTimeRetrieved.Subscribe([this] {
    if (!recheck_) return;
    // Cleared before the check, so that a new request made during it is not lost.
    recheck_ = false;
    CheckAttendance();
  });
}
