#pragma once
// The tutorial's step machine and its touch gate. The main tutorial leads a new player from the
// first village to the pigeon house, the first claimed missions and pyramid level 2; two short
// special tutorials follow the tomb (auto-tap) and Luxor Temple (the festival); one-time pointer
// hints mark an advert button. Every input handler reads the gate (Touchable()) before it acts.
#include <cstdint>
#include <functional>
#include <initializer_list>

#include "core/GameTypes.h"
#include "engine/Event.h"
#include "engine/Routine.h"
#include "engine/SingletonBehaviour.h"

enum class Tutorial_Direction : int32_t {
  None = 0,
  Tutorial_Start = 1,
  Build_Abydos = 2,
  Village_Explain = 3,
  Show_Quest = 4,
  Quest_Explain = 5,
  Build_Luxor = 6,
  Unlock_Pigeon = 7,
  Explain_Pigeon = 8,
  Build_Pigeon = 9,
  Unlock_Hotel = 10,
  Reward_Pigeon = 11,
  Pyramid_Upgrade = 12,
  Tutorial_End = 13,
  SpecialTutorial_TutankHamen = 14,
  SpecialTutorial_AutoTap = 15,
  SpecialTutorial_Luxor = 16,
  SpecialTutorial_LuxorBuff = 17,
};

// What may be touched, and where the pointer stands.
enum class Tutorial_Touchable : int32_t {
  None = 0,
  Nothing = 1,
  QuestButton = 2,
  QuestCloseButton = 3,
  Quest_All_Accept_Button = 4,
  Pyramid = 5,
  Pyramid_Upgrade = 6,
  village_Build_Button = 7,
  Abydos = 8,
  Pigeon = 9,
  ToastPopup = 10,
  Pigeon_BuildButton = 11,
  TimeFesta_RewardButton = 12,
  Autotap_RewardButton = 13,
  Animal_AdsButton = 14,
  Shop_AdsButton = 15,
};

class TutorialManager : public eng::SingletonBehaviour<TutorialManager> {
 public:
  // The quest the tutorial waits for at the pigeon step (the pigeon house's build quest).
  static constexpr int32_t kPigeonQuestId = 8;

  Tutorial_Direction tutorialDir = Tutorial_Direction::None;
  // The gate as a Tutorial_Touchable value: 0 None (everything may be touched), 1 Nothing, ...
  int32_t touchable = 0;
  Tutorial_Touchable pointDir = Tutorial_Touchable::None;
  bool isTutorialStart = false;
  bool isSuggest = false;
  // Lets the tutorial's village pay and be built before the tutorial is over (never set by the game).
  bool isBuildVillage = false;

  void StartTutorial();
  void GetSpecialTutorial_Tutankhamen();
  void GetSpecialTutorial_Luxor();
  void GetLuxorExplain();
  void GetAutoExplain();
  void GetAnimalExplain();
  void GetShopExplain();
  void ResetPointDirToExplain();
  void ResetPointDir() { pointDir = Tutorial_Touchable::None; }
  Tutorial_Touchable GetTouchable() const { return static_cast<Tutorial_Touchable>(touchable); }
  Tutorial_Direction GetTutorialDirection() const { return tutorialDir; }
  Tutorial_Touchable GetPointDir() const { return pointDir; }
  void TutorialEndEvent();
  // True when no open build or upgrade quest is cleared but unclaimed.
  static bool GetAllQuestReward();

  // The gate as every input handler reads it: None while there is no tutorial.
  static int32_t Touchable() { return Instance ? Instance->touchable : 0; }
  // Whether the tutorial is over, for the buttons that wait for its end (true without a tutorial).
  static bool IsTutorialComplete();
  // The names the dump and the logs use.
  static const char* DirectionName(Tutorial_Direction d);
  static const char* TouchableName(Tutorial_Touchable t);

  void Update() override;
  // One frame of the step machine (Update; tests call it directly).
  void Step();

 private:
  void SetGate(Tutorial_Touchable t) { touchable = static_cast<int32_t>(t); }
  void Next(Tutorial_Direction d) {
    tutorialDir = d;
    isSuggest = false;
  }
  void Dialogue(std::initializer_list<const char*> keys, std::function<void()> onLast);
  void RunStep();
  eng::Routine UnlockRoutine(Tutorial_Direction step, bool village, int type);
  eng::Routine SpecialTutorialRoutine(const char* key, std::function<void()> onLast);
  eng::Routine EndRoutine();
  void MachineOff();
  eng::Event<>::Subscription serverTimeSub_;
  bool luxorBuiltAtEntry_ = false;
};
