/*
 * Defines the cat's states and its reward rule. CollectReward rolls the skill, works out the
 * amount for the icon's reward type, and hands PayReward a multiplier of 1 or 4.
 */
#include "animals/CatController.h"

#include "animals/AnimalIconController.h"
#include "animals/SplineMover.h"
#include "engine/Device.h"
#include "engine/GameObject.h"
#include "player/UserData.h"

void CatController::Awake() {
  // The type is set before the base Awake, so whatever runs there already sees it.
  animalType = AnimalType::Cat;
  AnimalController::Awake();
}

const AnimalController::Species& CatController::Table() const {
  // States by index: 0 Idle, 1 Walk, 2 Run, 3 Sleep.
  static const Species species{0.5f,
                               2.0f,
                               {
                                   {"Idle", {}, 3, 9, {3, 1}, false, true},
                                   {"Walk", {"isWalk"}, 5, 14, {0, 2}, false, false},
                                   {"Run", {"isWalk", "isRun"}, 5, 9, {0}, true, false},
                                   {"Sleep", {"isSleep"}, 5, 9, {0}, false, true},
                               },
                               {0, 1, 2, 3},
                               "Sounds/Animal/cat-meow"};
  return species;
}

void CatController::Initialize() {
  isBuff = false;
  AnimalController::Initialize();
}

void CatController::CollectReward(AnimalIconController& icon) {
  const float s = OwnedSkill(AnimalType::Cat).value_or(0.0f);
  // A skill of 20 wins on rolls 0 to 19. The comparison is strict, so a cat without the skill, at
  // 0, cannot win even on a roll of 0.
  isBuff = s > static_cast<float>(eng::GetDevice().Rng().Range(0, 100));
  const RewardType kind = icon.rewardType;
  Ulimf amount;
  int gems = 0;
  if (kind == RewardType::Gold)
    amount = GetGoldReward();
  else if (kind == RewardType::Solar)
    amount = GetSolarReward();
  else
    gems = GetGemReward();
  AnimalSound();
  int times = 1;
  // A first reward and a won roll do not multiply together: both at once still pay 4 times, not
  // 16. Either case clears isFirstReward, and without a record the reward is paid once.
  if (AnimalState* st = Record(); st && (st->isFirstReward || isBuff)) {
    st->isFirstReward = false;
    times = 4;
  }
  PayReward(kind, amount, gems, times);
}
