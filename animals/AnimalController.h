#pragma once
// One animal on the map: while owned it wanders its path, switching between behaviour states at
// random, and on its cooldown (server time) shows a reward icon; a tap on the icon pays gold,
// solar power or gems. Each species fills in its speeds, states and call (the subclasses).
#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "core/GameTypes.h"
#include "core/Ulimf.h"
#include "engine/Behaviour.h"
#include "engine/Routine.h"

namespace eng {
class FigureAnimator;
}
class AnimalState;
class SplineMover;
class AnimalIconController;

class AnimalController : public eng::Behaviour {
 public:
  // One behaviour state: its animation flags, how long it lasts (whole seconds, both bounds
  // included) and the states that may follow (one of them, each equally likely).
  struct BehaviourState {
    const char* name;
    std::vector<const char*> flags;
    int minSecond;
    int maxSecond;
    std::vector<int> next;
    bool isRunSpeed = false;
    bool isPause = false;
  };
  struct Species {
    float orginSpeed;
    float runSpeed;
    std::vector<BehaviourState> states;
    std::vector<int> startList;
    const char* sound;  // null: the species has no call
  };

  // Reward icon heights over the animal by size.
  static constexpr float kIconHeight[3] = {2.5f, 3.0f, 3.5f};
  static constexpr float kSoundVolume = 0.095f;
  static constexpr int kFirstRewardDelaySecond = 7;

  eng::FigureAnimator* anim = nullptr;
  SplineMover* splineMover = nullptr;
  AnimalType animalType = AnimalType::None;
  bool isRewardIcon = false;
  float orginSpeed = 0.5f;
  float runSpeed = 0.5f;
  // The scene's path object for this animal (set when the scene is built).
  std::string pathName;

  // The skill value of an owned animal at its level; nothing while it is locked or the table
  // has no value. Every part that applies a skill reads it here.
  static std::optional<float> OwnedSkill(AnimalType type);

  void Awake() override;
  virtual void Initialize();
  // The first win (or the draw that owns it): shows the animal and starts its first cooldown.
  virtual void GetAnimal();
  virtual Ulimf GetGoldReward();
  virtual Ulimf GetSolarReward();
  virtual int GetGemReward();
  virtual void AnimalSound();
  virtual void StartAnimation();
  // A call of the animal's path at a waypoint (the giraffe's tree, the crocodile's river bank).
  virtual void OnPathEvent(const std::string& /*call*/) {}
  void OnDestroy() override;

  int GetRewardCoolSecond() const;
  TimeSpan GetRewardCoolTime(int second) const { return TimeSpan::FromSeconds(second); }
  // Shows the reward icon (kind drawn from the balance table's fractions).
  void RewardIcon();
  // The reward kind for a draw r in 0..99.
  static RewardType RewardKindFor(int r);
  // A tap on this animal's icon: computes and pays the reward, hides the icon and saves.
  virtual void CollectReward(AnimalIconController& icon);

  void SplineMoverPause();
  void SplineMoverResume();
  void ChangeOrginSpeed();
  void ChangeRunSpeed();

  AnimalState* Record() const;
  const Species& species() const { return Table(); }
  int currentState() const { return state_; }
  AnimalIconController* icon() const { return icon_; }
  glm::vec3 IconOffset() const;

 protected:
  virtual const Species& Table() const = 0;
  // Starts the state routine at `state` (stopping the one running).
  void StartState(int state);
  // Schedules RewardIcon at the stored reward time on the server-time event list.
  void ScheduleReward();
  // Reward computation shared by the kinds: restarts the cooldown (the tap plays the call).
  void RestartCooldown();
  void PayReward(RewardType kind, const Ulimf& amount, int gems, int times);

 private:
  eng::Routine StateRoutine(int state);
  int state_ = -1;
  eng::RoutineHandle routine_{};
  AnimalIconController* icon_ = nullptr;
  // Bumped whenever the schedule changes, so a stale event on the list does nothing.
  int scheduleId_ = 0;
  friend class AnimalIconController;
};
