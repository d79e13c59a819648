#pragma once
// The daily attendance gift: whether today's gift is due, paying it and advancing the day. Days
// are server days: without server time nothing is due and nothing is paid, so moving the device
// clock gains nothing. The gifts repeat in a cycle of five (the balance table's attendance list).
#include <string>

#include "core/DateTime.h"
#include "core/GameTypes.h"
#include "core/Ulimf.h"
#include "engine/Event.h"
#include "engine/SingletonBehaviour.h"

class PlayerStat;

class AttendanceManager : public eng::SingletonBehaviour<AttendanceManager> {
 public:
  static constexpr int kDays = 5;

  // One gift of the cycle, as the board and the reward window show it.
  struct Gift {
    RewardType type = RewardType::None;
    int amount = 0;  // hours of production for gold and solar, else a count
  };
  static Gift GiftAt(int index);

  // Opens the attendance board when today's gift is due.
  void CheckAttendance();
  // Whether today's gift is due: server time is known and no gift was collected this server day.
  static bool IsDue();
  // Advances the attendance day to the server's today and the count to the next gift.
  static void RenewalAttendanceDay();
  // The next gift's number, 1 to 5; a stored count outside that range is brought back into it.
  static int AttendanceCount();

  // Pays the next gift, advances the day and saves, in that order, so that a crash after paying
  // can never pay it again. False (nothing paid) without server time or when not due. `shown`
  // gets the effect text ("x" and the amount).
  static bool PayGift(std::string* shown = nullptr);
  // The production of `hours` of gold or solar power at the moment of paying.
  static Ulimf ProductOf(RewardType type, int hours);

 private:
  // The board was closed before the gift could be collected (server time lost): look again at
  // the server's next answer.
  friend class AttendanceUIController;
  void CheckAgainLater();
  bool recheck_ = false;
  eng::Event<>::Subscription serverTimeSub_;
};
