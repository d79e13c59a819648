#pragma once
// The Nile ship: it comes on a cool-down measured in server time and brings gold (minutes of
// gold production) or solar power (seconds of solar production). The countdown, the ship's
// arrival and departure follow the remaining time, so they stay in step across restarts;
// nothing advances, and nothing is paid, while the server time is unknown.
#include <optional>

#include <glm/glm.hpp>

#include "core/DateTime.h"
#include "core/GameTypes.h"
#include "core/Ulimf.h"
#include "engine/Event.h"
#include "engine/SingletonBehaviour.h"

namespace eng {
class Button;
class GameObject;
class Text;
}  // namespace eng
class ShipAnimationController;

class NileRewardController : public eng::SingletonBehaviour<NileRewardController> {
 public:
  ShipAnimationController* shipAnimCont = nullptr;
  eng::Button* goldRewardButton = nullptr;
  eng::Button* solarRewardButton = nullptr;
  eng::Text* shipTimerText = nullptr;
  eng::GameObject* shipComing = nullptr;
  eng::GameObject* shipArrived = nullptr;
  eng::Button* shipRewardButton = nullptr;

  // How long after a reward the ship comes again: nile_reward_time minutes, less the Horse's
  // whole percentage.
  TimeSpan GetRewardCoolTime() const;
  static Ulimf GetGoldReward();
  static Ulimf GetSolarReward();
  // The ship is in port: fixes its currency (once) and shows its button.
  void GetRandomReward();
  void ShowRewardIcon(RewardType type, bool isActive);
  // Pays the ship's reward (twice with isDouble) and sends it off; false, paying nothing, while
  // the server time is unknown or no ship is in port.
  bool GetNileReward(bool isDouble, glm::vec3 anchor, bool isSound);
  eng::GameObject* GetShip() const;
  // The on-its-way marker shown, the in-port marker hidden.
  void GetShipUI();

  // "MM:SS" of the minutes and seconds components (whole hours are not shown).
  static std::string TimerText(TimeSpan left);

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void OpenReward(RewardType type);
  // The first schedule, or one brought back from a server time that had run far ahead.
  void Schedule();
  std::string shownTimer_;
  // Each server-time read settles a change of time zone (TimedRewardZone).
  eng::Event<>::Subscription zoneSub_;
};
