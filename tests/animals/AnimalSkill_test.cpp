// Each animal's skill, read where the game applies it: nothing while the animal is locked, its
// level's value once owned (one lookup for every reader).
#include <functional>

#include "game/AutoTapManager.h"
#include "game/TapRewardManager.h"
#include "tests/animals/AnimalWorld.h"
#include "world/AllVillageContainer.h"

namespace {

using AT = AnimalType;

class AnimalSkillTest : public AnimalWorld {};

TEST_F(AnimalSkillTest, EverySkillAppliesWhereItIsReadOnlyWhileOwned) {
  BuildAnimals();
  auto* tap = eng::GameObject::Create("TapRewardManager")->AddComponent<TapRewardManager>();
  auto* autoTap = eng::GameObject::Create("AutoTapManager")->AddComponent<AutoTapManager>();
  auto* villages = eng::GameObject::Create("AllVillageContainer")->AddComponent<AllVillageContainer>();
  // The giraffe case starts from this base price: a skill of 10 gives floor(900 * 0.9) = 810, and
  // 900 stands while the giraffe is locked.
  villages->currentUpgradeGoldPrice[VillageType::Luxor] = Ulimf(Decimal(900));
  const int level = 4;
  struct Case {
    AT animal;
    // The figure its reader gives, and that figure without the animal and with skill value s.
    std::function<double()> read;
    std::function<double(double s)> expected;
    double without;
  };
  // Big numbers are compared through their text form, read back as a double.
  auto dec = [](const Ulimf& u) { return std::stod(u.ToString()); };
  // The lambdas capture the locals above by reference, so every read sees the live managers. A -1
  // stands for an empty OwnedSkill. The crocodile is read through the cat's cool time, since its
  // skill shortens the wait of another animal.
  const Case cases[] = {
      {AT::Cat, [] { return AnimalController::OwnedSkill(AT::Cat).value_or(-1); }, [](double s) { return s; }, -1},
      {AT::Cow, [] { return AnimalController::OwnedSkill(AT::Cow).value_or(-1); }, [](double s) { return s; }, -1},
      {AT::Dog_GreatDane,
       [&] {
         // Set again at each read, so both the locked and the owned reading start from a tap
         // reward of 10.
         tap->tapReward = Ulimf(Decimal(10));
         return dec(autoTap->GetAutoTapReward());
       },
       [](double s) { return 10 * s; }, 10},
      {AT::Wolf,
       [&] {
         P().isAutoTap = true;  // a running auto-tap gains the wolf's minutes when it is drawn
         P().autoRemainTime = 0;
         autoTap->GetWolf();
         return P().autoRemainTime;
       },
       [](double s) { return static_cast<int>(s) * 60; }, 0},
      {AT::Horse, [] { return AnimalController::OwnedSkill(AT::Horse).value_or(-1); }, [](double s) { return s; }, -1},
      {AT::Giraffe, [&] { return dec(villages->GetVillageUpgradeGoldPrice(VillageType::Luxor)); },
       [](double s) { return std::floor(900 * (1 - s / 100)); }, 900},
      {AT::Elephant, [] { return AnimalController::OwnedSkill(AT::Elephant).value_or(-1); }, [](double s) { return s; },
       -1},
      {AT::Crocodile, [] { return Cont(AT::Cat)->GetRewardCoolSecond(); },
       [&](double s) { return static_cast<int>((1.0f - 0.01f * static_cast<float>(s)) * table_->small_time()); },
       static_cast<double>(table_->small_time())},
  };
  for (const Case& c : cases) {
    const int t = static_cast<int>(c.animal);
    A(c.animal).isUnlock = false;
    // The level is set while the animal is still locked, so the first reading shows that isUnlock
    // alone holds the skill back.
    A(c.animal).level = level;
    EXPECT_DOUBLE_EQ(c.read(), c.without) << "animal " << t << " locked";
    A(c.animal).isUnlock = true;
    const double s = table_->AnimalSkill(c.animal, level);
    // A skill of 0 would leave the giraffe's price at 900 and make owned look the same as locked.
    ASSERT_GT(s, 0.0) << "animal " << t;
    EXPECT_NEAR(c.read(), c.expected(s), 1e-3 * std::max(1.0, std::abs(c.expected(s)))) << "animal " << t;
    // Locked again so that this skill cannot alter a later case's reading.
    A(c.animal).isUnlock = false;
  }
}

TEST_F(AnimalSkillTest, TheSkillOfALevelPastTheTableIsItsLastValue) {
  Own(AT::Wolf, 99);
  const auto& list = table_->Skill_animal().at(AT::Wolf);
  EXPECT_FLOAT_EQ(*AnimalController::OwnedSkill(AT::Wolf), list.back());
  // Level 0 lies below the first entry and is held to it, as 99 is held to the last.
  Own(AT::Wolf, 0);
  EXPECT_FLOAT_EQ(*AnimalController::OwnedSkill(AT::Wolf), list.front());
}

}  // namespace
