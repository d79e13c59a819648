// The animals on the map: roaming, the reward icon on the server-time cooldown, the reward
// kinds and amounts, the cat's fourfold reward, the icon pool and the timers kept over a restart.
#include <glm/glm.hpp>

#include <set>

#include "animals/SplineMover.h"
#include "core/Functions.h"
#include "engine/render/FigureAnimator.h"
#include "tests/animals/AnimalWorld.h"

namespace {

using AT = AnimalType;

class AnimalRewardTest : public AnimalWorld {
 protected:
  // Shows the icon of `t` with the given kind and taps it.
  AnimalIconController* ShowIcon(AT t, RewardType kind) {
    AnimalController* a = Cont(t);
    a->RewardIcon();
    AnimalIconController* icon = a->icon();
    EXPECT_NE(icon, nullptr);
    if (icon) icon->rewardType = kind;
    return icon;
  }
};

TEST_F(AnimalRewardTest, TheRewardKindSplitsTheHundredDrawsByTheTablesFractions) {
  struct Case {
    const char* gold;
    const char* sun;
    int lastGold, lastSolar;  // draws 0..lastGold give gold, ..lastSolar solar, the rest gems
  };
  for (const Case& c : {Case{"0.5", "0.3", 49, 79}, Case{"0.45", "0.4", 44, 84}, Case{"0", "1", -1, 99}}) {
    LoadTable({{"animal_per_gold", c.gold}, {"animal_per_sun", c.sun}});
    for (int r = 0; r < 100; ++r) {
      const RewardType want = r <= c.lastGold    ? RewardType::Gold
                              : r <= c.lastSolar ? RewardType::Solar
                                                 : RewardType::Gem;
      EXPECT_EQ(AnimalController::RewardKindFor(r), want) << c.gold << "/" << c.sun << " draw " << r;
    }
  }
}

TEST_F(AnimalRewardTest, TheCooldownFollowsTheSizeAndTheCrocodileShortensIt) {
  LoadTable({{"small_time", "600"},
             {"normal_time", "900"},
             {"big_time", "600"},
             {"Skill_crocodile_0", "20"},
             {"Skill_crocodile_1", "33.3"}});
  BuildAnimals();
  struct Case {
    AT animal;
    int crocLevel;  // 0: the crocodile is not owned
    int seconds;
  };
  const Case cases[] = {
      {AT::Cat, 0, 600},       {AT::Wolf, 0, 900},
      {AT::Giraffe, 0, 600},   {AT::Giraffe, 1, 480},  // 20 % off a Big animal's 600 s
      {AT::Cat, 2, 400},                               // truncated: (1 - 0.333) x 600 = 400.2
      {AT::Crocodile, 1, 480},                         // it shortens its own wait too
  };
  for (const Case& c : cases) {
    A(AT::Crocodile).isUnlock = c.crocLevel > 0;
    A(AT::Crocodile).level = std::max(1, c.crocLevel);
    EXPECT_EQ(Cont(c.animal)->GetRewardCoolSecond(), c.seconds)
        << static_cast<int>(c.animal) << " with crocodile level " << c.crocLevel;
  }
}

TEST_F(AnimalRewardTest, RewardsPayMinutesOfProductionOrGemsAndRestartTheCooldown) {
  StartServerTime();
  Own(AT::Wolf, 3);  // Normal: normal_gold2 = 5, normal_sun2 = 3 minutes, normal_gem = 2
  A(AT::Cat).isFirstReward = false;
  BuildAnimals();
  P().SetSecGold(Ulimf(Decimal(7)));
  AnimalController* wolf = Cont(AT::Wolf);

  // No village built: a gold reward is worth nothing.
  P().SetSecGold(Ulimf());
  ShowIcon(AT::Wolf, RewardType::Gold)->OnTap();
  EXPECT_TRUE(P().CurrentGold().IsZero());

  P().SetSecGold(Ulimf(Decimal(7)));
  const DateTime before = ServerClock::Now();
  ShowIcon(AT::Wolf, RewardType::Gold)->OnTap();
  EXPECT_TRUE(P().CurrentGold() == Ulimf(Decimal(7 * 60 * 5))) << P().CurrentGold().ToString();
  ASSERT_TRUE(A(AT::Wolf).nextRewardTime.has_value());
  EXPECT_EQ((*A(AT::Wolf).nextRewardTime - before).TotalSeconds(), 900.0);
  EXPECT_FALSE(wolf->isRewardIcon);

  const int gems = P().CurrentGem();
  ShowIcon(AT::Wolf, RewardType::Gem)->OnTap();
  EXPECT_EQ(P().CurrentGem(), gems + 2);
  // The reward is saved with its timer.
  const std::string stored = eng::GetSettings().GetString("GameData");
  EXPECT_FALSE(stored.empty());
}

TEST_F(AnimalRewardTest, TheCatsFirstRewardIsPaidFourTimesAndThenOnlyOnItsSkillRoll) {
  StartServerTime();
  LoadTable({{"Skill_cat_0", "0"}});  // no lucky roll: only the first reward is fourfold
  Own(AT::Cat);
  BuildAnimals();
  P().SetSecGold(Ulimf(Decimal(1)));
  ShowIcon(AT::Cat, RewardType::Gem)->OnTap();
  EXPECT_EQ(P().CurrentGem(), 4 * 1);  // small_gem = 1, four times
  EXPECT_FALSE(A(AT::Cat).isFirstReward);
  ShowIcon(AT::Cat, RewardType::Gem)->OnTap();
  EXPECT_EQ(P().CurrentGem(), 5);

  LoadTable({{"Skill_cat_0", "100"}});  // every roll is lucky
  ShowIcon(AT::Cat, RewardType::Gold)->OnTap();
  EXPECT_TRUE(P().CurrentGold() == Ulimf(Decimal(4 * 60 * 2))) << P().CurrentGold().ToString();
}

TEST_F(AnimalRewardTest, ATakenIconPaysOnceAndAReusedIconStartsUntaken) {
  StartServerTime();
  Own(AT::Dog_GreatDane);
  Own(AT::Horse);
  BuildAnimals();
  AnimalIconController* icon = ShowIcon(AT::Dog_GreatDane, RewardType::Gem);
  EXPECT_EQ(icon->gameObject()->name(), "AnimalRewardIcon_Animal2");  // named after its animal while shown
  icon->OnTap();
  icon->OnTap();  // the second tap on the shrinking icon
  EXPECT_EQ(P().CurrentGem(), 1);
  Run(0.5);  // the hide tween hands it back to the pool
  ASSERT_FALSE(icon->gameObject()->activeSelf());
  EXPECT_EQ(icon->gameObject()->name(), "AnimalRewardIcon");
  // The pool gives the same bubble to the next animal: it must answer a tap again.
  AnimalIconController* again = ShowIcon(AT::Horse, RewardType::Gem);
  EXPECT_EQ(again, icon);
  EXPECT_EQ(again->gameObject()->name(), "AnimalRewardIcon_Animal4");
  EXPECT_FALSE(again->isGet);
  again->OnTap();
  EXPECT_EQ(P().CurrentGem(), 1 + 2);
  ASSERT_TRUE(A(AT::Horse).nextRewardTime.has_value());
}

TEST_F(AnimalRewardTest, TheIconShowsAtTheStoredTimeAndFollowsItsAnimal) {
  StartServerTime();
  Own(AT::Horse);
  A(AT::Horse).nextRewardTime = ServerClock::Now().AddSeconds(5);
  BuildAnimals();
  AnimalController* horse = Cont(AT::Horse);
  Run(3.0);
  EXPECT_FALSE(horse->isRewardIcon);
  Run(4.0);
  ASSERT_TRUE(horse->isRewardIcon);
  ASSERT_NE(horse->icon(), nullptr);
  Run(0.5);
  const glm::vec3 d = horse->icon()->transform().position() - horse->transform().position();
  EXPECT_NEAR(d.y, AnimalController::kIconHeight[static_cast<int>(AnimalSize::Normal)], 1e-4f);
  EXPECT_NEAR(d.x, 0.0f, 1e-4f);
  EXPECT_NEAR(horse->icon()->transform().localScale().x, 0.018f, 1e-4f);
}

TEST_F(AnimalRewardTest, AnOwnedAnimalWithoutATimerGetsOneAtStartAndLockedOnesStayHidden) {
  StartServerTime();
  Own(AT::Elephant);
  ASSERT_FALSE(A(AT::Elephant).nextRewardTime.has_value());
  BuildAnimals();
  ASSERT_TRUE(A(AT::Elephant).nextRewardTime.has_value());
  EXPECT_LE((*A(AT::Elephant).nextRewardTime - ServerClock::Now()).TotalSeconds(), 7.0);
  EXPECT_TRUE(Cont(AT::Elephant)->gameObject()->activeSelf());
  EXPECT_FALSE(Cont(AT::Cat)->gameObject()->activeSelf());
  Run(9.0);
  EXPECT_TRUE(Cont(AT::Elephant)->isRewardIcon);
}

TEST_F(AnimalRewardTest, OwnedAnimalsWanderTheirPathsThroughTheirStates) {
  for (int t = 0; t < 8; ++t) Own(static_cast<AT>(t));
  BuildAnimals();
  std::vector<std::set<int>> seen(8);
  std::vector<float> moved(8, 0.0f);
  std::vector<glm::vec3> last(8);
  for (int t = 0; t < 8; ++t) last[t] = Cont(static_cast<AT>(t))->transform().position();
  for (int f = 0; f < 3 * 60 * 50; ++f) {  // three minutes
    app_->Step();
    for (int t = 0; t < 8; ++t) {
      AnimalController* a = Cont(static_cast<AT>(t));
      seen[t].insert(a->currentState());
      const glm::vec3 p = a->transform().position();
      moved[t] += glm::length(p - last[t]);
      last[t] = p;
      // Always on its square (side 4 around x = 10 t).
      EXPECT_LE(std::abs(p.x - 10.0f * t), 2.0f + 1e-3f);
      EXPECT_LE(std::abs(p.z), 2.0f + 1e-3f);
    }
  }
  for (int t = 0; t < 8; ++t) {
    EXPECT_GE(seen[t].size(), 2u) << "animal " << t << " kept one state for three minutes";
    EXPECT_GT(moved[t], 0.5f) << "animal " << t << " never walked";
  }
}

}  // namespace

namespace {

// The path follower: it walks the waypoints at its speed, turns back at the end of an open path
// and makes the path's calls at their waypoints (the giraffe's tree, the crocodile's bank).
TEST_F(AnimalRewardTest, APathWalksItsWaypointsAndMakesItsCallsThere) {
  auto* g = eng::GameObject::Create("walker");
  auto* m = g->AddComponent<SplineMover>();
  m->points = {{0, 0, 0}, {2, 0, 0}, {2, 0, 2}};
  m->loop = false;
  m->speed = 1.0f;
  m->events = {{2, "StartSwimTop"}, {0, "SetRotation"}};
  std::vector<std::string> calls;
  m->onEvent = [&](const std::string& c) { calls.push_back(c); };
  m->StartAt(0, false);
  for (int i = 0; i < 100; ++i) m->Advance(0.05f);  // 5 m: out along both legs (4 m) and 1 m back
  EXPECT_EQ(calls, std::vector<std::string>({"StartSwimTop"}));
  EXPECT_NEAR(g->transform().position().x, 2.0f, 1e-4f);
  EXPECT_NEAR(g->transform().position().z, 1.0f, 1e-4f);
  for (int i = 0; i < 65; ++i) m->Advance(0.05f);  // 3.25 m more: past the start and turned again
  EXPECT_EQ(calls, std::vector<std::string>({"StartSwimTop", "SetRotation"}));
  // Paused, it stands.
  m->Pause();
  const glm::vec3 at = g->transform().position();
  m->Advance(1.0f);
  EXPECT_EQ(g->transform().position(), at);
}

}  // namespace
