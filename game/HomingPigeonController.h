#pragma once
// The homing pigeons: each unlocked slot is given a village and a reward drawn in advance (minutes
// of gold production or gems); a pigeon sent out flies for its reward's minutes of server time
// and its return sits on the timed-event list. A marker on the map shows that one is back.
#include <array>
#include <cstdint>

#include "core/DateTime.h"
#include "core/GameTypes.h"
#include "engine/Event.h"
#include "engine/SingletonBehaviour.h"

namespace eng {
class GameObject;
}
class HomingPigeon;

class HomingPigeonController : public eng::SingletonBehaviour<HomingPigeonController> {
 public:
  static constexpr int kSlots = 5;
  // The flight of a gem reward whose table gives no minutes.
  static constexpr int kDefaultFlightMinutes = 5;

  // The map marker (shown while any pigeon is back); hidden when the controller wakes.
  eng::GameObject* noti = nullptr;

  // At game start once the tutorial is complete, and at its end: first assignments, and every
  // flying pigeon's return put back on the timed-event list.
  void Initialized();
  // A slot newly unlocked by the pyramid (its isUnlock already set) gets its first assignment.
  void AddPigeonList(int index);
  // Sends the pigeon out; nothing happens without server time.
  void GetSend(int index);
  // A new village and reward, the pigeon at home.
  void GetNextList(int index);
  void GetRandomGold(int index);
  void GetRandomGem(int index);
  // Shows the map marker while any pigeon is back.
  void GetNoti();

  // The slot, or null for an index outside the list.
  static HomingPigeon* Slot(int index);
  // The villages a slot may be given: open ones no pigeon holds (the slot's own included); when
  // none is left, any open village, then Neo Abydos.
  static VillageType RandomVillage(int index);
  // "MM:SS" of the whole minutes and the seconds left ("--:--" without server time).
  static std::string FlightText(int index);

  void Awake() override;
  void Update() override;

 private:
  void RandomReward(int index);
  // Puts the pigeon's return on the timed-event list (server time known, pigeon flying).
  void GetTimeout(int index);
  // The return times on the list, per slot (0: none); a pigeon flying without one is registered
  // when it is next looked at.
  std::array<int64_t, kSlots> registered_{};
  // Each server-time read settles a change of time zone (TimedRewardZone).
  eng::Event<>::Subscription zoneSub_;
};
