// The draw: the first one, costs and refusals, the advert draw's rule, levelling and the end of
// the collection; and the odds panel against 100,000 seeded draws.
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <set>

#include "animals/AnimalInfoUIController.h"
#include "animals/GachaController.h"
#include "animals/GachaPercentageUIController.h"
#include "animals/GachaUIController.h"
#include "engine/ui/Text.h"
#include "tests/animals/AnimalWorld.h"

namespace {

using AT = AnimalType;

// Each test starts with the first draw still pending and the advert draw on offer. Tests of
// ordinary draws must clear isFirstGacha themselves, or they get the fixed Great Dane.
class GachaTest : public AnimalWorld {
 protected:
  void SetUp() override {
    AnimalWorld::SetUp();
    P().isFirstGacha = true;
    P().isAdsGacha = true;
  }
  int Cost() const { return table_->gacha_cost0(); }
  int Max() const { return table_->lv_animal_max(); }
  // With Max() this leaves no candidate at all; a test then lowers one animal to make it the sole
  // possible result.
  void AllAt(int level) {
    for (int t = 0; t < 8; ++t) Own(static_cast<AT>(t), level);
  }
};

TEST_F(GachaTest, TheFirstDrawIsTheGreatDaneWhicheverButton) {
  struct Case {
    const char* button;
    std::function<bool()> draw;
  };
  const Case cases[] = {
      {"gem", [] { return GachaController::GemOrFreeGacha(); }},
      {"free", [] { return GachaController::GemOrFreeGacha(); }},
      {"advert", [] { return GachaController::AdsGachaReward(); }},
  };
  for (const Case& c : cases) {
    // A fresh record for each button, because the draw before has already used up the first-draw
    // flag and unlocked the Great Dane.
    UserData::Initialize();
    P().isFirstGacha = true;
    P().isAdsGacha = true;
    P().isFreeGacha = std::string(c.button) == "free";
    // The gem button gets exactly one price and the other two get nothing, so all three must end
    // at 0: the first by paying, the others by not being charged.
    P().SetCurrentGem(std::string(c.button) == "gem" ? Cost() : 0);
    ASSERT_TRUE(c.draw()) << c.button;
    EXPECT_EQ(GachaController::ResultType(), AT::Dog_GreatDane) << c.button;
    EXPECT_TRUE(A(AT::Dog_GreatDane).isUnlock);
    EXPECT_EQ(A(AT::Dog_GreatDane).currentExp, 1);
    EXPECT_FALSE(P().isFirstGacha);
    EXPECT_EQ(P().CurrentGem(), 0) << c.button;
  }
}

TEST_F(GachaTest, ThePaidDrawTakesItsGemsAndIsRefusedWhenShortOrWhenNothingIsLeft) {
  P().isFirstGacha = false;
  // One gem short: the refusal must leave both the balance and the eight candidates as they were.
  P().SetCurrentGem(Cost() - 1);
  EXPECT_FALSE(GachaController::GemOrFreeGacha());
  EXPECT_EQ(P().CurrentGem(), Cost() - 1);
  EXPECT_EQ(GachaController::Candidates().size(), 8u);

  // The odd 5 shows that exactly one price is taken, not the whole balance or a multiple of the
  // price.
  P().SetCurrentGem(Cost() * 2 + 5);
  ASSERT_TRUE(GachaController::GemOrFreeGacha());
  EXPECT_EQ(P().CurrentGem(), Cost() + 5);

  // A pending free draw costs nothing, even with no gems.
  P().SetCurrentGem(0);
  P().isFreeGacha = true;
  ASSERT_TRUE(GachaController::GemOrFreeGacha());
  EXPECT_FALSE(P().isFreeGacha);
  EXPECT_EQ(P().CurrentGem(), 0);

  // Every animal complete: no draw is possible and no gem is taken.
  AllAt(Max());
  // Gems for three draws and a pending free draw are both at hand, so only the lack of a candidate
  // can refuse. Neither the gems nor the two flags may be used up by a refused draw.
  P().SetCurrentGem(Cost() * 3);
  P().isFreeGacha = true;
  EXPECT_FALSE(GachaController::HasCandidate());
  EXPECT_FALSE(GachaController::GemOrFreeGacha());
  EXPECT_FALSE(GachaController::AdsGachaReward());
  EXPECT_EQ(P().CurrentGem(), Cost() * 3);
  EXPECT_TRUE(P().isFreeGacha);
  EXPECT_TRUE(P().isAdsGacha);
}

TEST_F(GachaTest, TheAdvertDrawGivesAMissingAnimalAndStartsItsCooldownOnServerTime) {
  P().isFirstGacha = false;
  StartServerTime();
  Own(AT::Cat);
  Own(AT::Cow);
  Own(AT::Wolf);
  std::set<AT> got;
  // Three of the eight are owned, which leaves five draws. Each draw unlocks its result, so the
  // next one cannot repeat it, and each clears isAdsGacha, so the flag is set again for every
  // pass.
  for (int i = 0; i < 5; ++i) {
    P().isAdsGacha = true;
    ASSERT_TRUE(GachaController::AdsGachaReward());
    const AT r = GachaController::ResultType();
    EXPECT_TRUE(r != AT::Cat && r != AT::Cow && r != AT::Wolf) << "drew owned animal " << static_cast<int>(r);
    EXPECT_EQ(A(r).currentExp, 1);
    got.insert(r);
    EXPECT_FALSE(P().isAdsGacha);
    EXPECT_EQ(P().lastAdsGachaTime, ServerClock::Now());
  }
  EXPECT_EQ(got.size(), 5u);  // the five missing ones, each once

  // The cooldown: gacha_freetime minutes from the draw; a stored time ahead of now counts as now.
  const double minutes = table_->gacha_freetime();
  EXPECT_NEAR(GachaController::RemainAdsTime().TotalSeconds(), minutes * 60, 1.0);
  // Taken as it stands, a time ten cooldowns ahead would leave eleven to wait. Counted as now, it
  // leaves one, so a clock that was once set forward cannot lock the advert draw for long.
  P().lastAdsGachaTime = ServerClock::Now().AddMinutes(10 * minutes);
  EXPECT_NEAR(GachaController::RemainAdsTime().TotalSeconds(), minutes * 60, 1.0);
  EXPECT_FALSE(GachaController::CheckAdsTime());
  // One minute past the cooldown. CheckAdsTime does more than answer: it also sets isAdsGacha
  // again, which the last draw had cleared.
  P().lastAdsGachaTime = ServerClock::Now().AddMinutes(-minutes - 1);
  EXPECT_TRUE(GachaController::CheckAdsTime());
  EXPECT_TRUE(P().isAdsGacha);
}

TEST_F(GachaTest, ExperienceRaisesTheLevelAndTheLastLevelEndsAtMaxWithNoExperience) {
  P().isFirstGacha = false;
  AllAt(Max());
  A(AT::Horse).level = 1;  // the only candidate
  A(AT::Horse).currentExp = 0;
  const auto& need = table_->animal_exp();
  int draws = 0;
  for (int level = 1; level < Max(); ++level) {
    // The table counts from 0, so need[0] is the number of draws that takes level 1 to level 2.
    // Each draw adds one experience, and the inner loop ends exactly on the draw that raises the
    // level.
    for (int e = 1; e <= need[static_cast<std::size_t>(level - 1)]; ++e) {
      ASSERT_TRUE(GachaController::Gacha(false, true));
      ++draws;
      ASSERT_EQ(GachaController::ResultType(), AT::Horse);
    }
    const int expectLevel = level + 1;
    EXPECT_EQ(A(AT::Horse).level, expectLevel) << "after " << draws << " draws";
    EXPECT_EQ(A(AT::Horse).currentExp, 0);
    // The collection flag may not come early. The last pass, from Max() - 1 to Max(), is left out
    // here because it is the one that sets the flag, which is checked after the loop.
    if (level < Max() - 1) EXPECT_FALSE(P().isAllAnimal);
  }
  EXPECT_EQ(A(AT::Horse).level, Max());
  EXPECT_TRUE(P().isAllAnimal);
  EXPECT_FALSE(GachaController::Gacha(false, true));
}

// The honest odds: the panel's figures come from the same rule as the draw; 100,000 draws with a
// seeded source land within four standard deviations of each figure.
TEST_F(GachaTest, OneHundredThousandDrawsMatchTheOddsPanel) {
  P().isFirstGacha = false;
  struct Case {
    const char* what;
    bool isAds;
    std::function<void()> record;
  };
  // The cases cover both rules: complete animals drop out of the gem draw, and the advert draw
  // keeps to missing animals while there are some but still has odds when all are owned.
  const Case cases[] = {
      {"gem draw, nothing owned", false, [] {}},
      {"gem draw, cat and wolf complete", false,
       [this] {
         AllAt(3);
         A(AT::Cat).level = Max();
         A(AT::Wolf).level = Max();
       }},
      {"advert draw, three missing", true,
       [this] {
         AllAt(2);
         for (AT t : {AT::Cow, AT::Giraffe, AT::Crocodile}) A(t).isUnlock = false;
       }},
      {"advert draw, all owned", true, [this] { AllAt(5); }},
  };
  constexpr int kDraws = 100000;
  GachaPercentageUIController* panel = GachaPercentageUIController::Create();
  ASSERT_NE(panel, nullptr);
  for (const Case& c : cases) {
    // Clears the levels and unlocks the case before left behind; Initialize also brings the
    // first-draw flag back to its start value, so it is switched off again.
    UserData::Initialize();
    P().isFirstGacha = false;
    c.record();
    // Taken from the same record that Setting reads next, so the panel's texts can be compared
    // with these figures exactly.
    const auto odds = GachaController::Odds(c.isAds);
    // The panel shows these figures.
    panel->Setting();
    double sum = 0;
    for (int t = 0; t < 8; ++t) {
      sum += odds[t];
      eng::Text* text = c.isAds ? panel->adsPercentText[t] : panel->animalPercentText[t];
      ASSERT_NE(text, nullptr);
      EXPECT_EQ(text->text(), GachaPercentageUIController::PercentText(odds[t])) << c.what << " animal " << t;
    }
    EXPECT_NEAR(sum, 1.0, 1e-9) << c.what;
    // Seeded anew for each case, so a case draws the same numbers on every run, whatever ran
    // before it.
    device_.Rng().Seed(20261225);
    std::array<int, 8> count{};
    for (int i = 0; i < kDraws; ++i) {
      // PickResult is used instead of a full draw because the odds hold only for an unchanged
      // record; added experience would raise levels and shift them.
      const AT r = GachaController::PickResult(c.isAds);
      ASSERT_NE(r, AT::None);
      ++count[static_cast<std::size_t>(r)];
    }
    for (int t = 0; t < 8; ++t) {
      const double p = odds[t];
      // The spread of a binomial count. For p = 0.125 the mean is 12500 and sd is sqrt(100000 *
      // 0.125 * 0.875), about 104.6, so a count may be off by about 418.
      const double sd = std::sqrt(kDraws * p * (1 - p));
      // At p = 0 the spread is 0 and cannot be divided by, so the raw count stands in, and a
      // single draw of that animal fails the test.
      const double dev = p == 0 ? count[t] : std::abs(count[t] - kDraws * p) / sd;
      std::printf("%-32s animal %d: odds %6.3f%%  drawn %6d  (%.2f sd)\n", c.what, t, 100 * p, count[t], dev);
      if (p == 0)
        EXPECT_EQ(count[t], 0) << c.what << " animal " << t;
      else
        EXPECT_LT(dev, 4.0) << c.what << " animal " << t << ": " << count[t] << " draws for odds " << p;
    }
  }
}

TEST_F(GachaTest, TheOddsTextsAreWholeOrOneDecimalPercent) {
  EXPECT_EQ(GachaPercentageUIController::PercentText(0.2), "20%");
  EXPECT_EQ(GachaPercentageUIController::PercentText(0.125), "12.5%");
  EXPECT_EQ(GachaPercentageUIController::PercentText(1.0 / 3.0), "33.3%");
  EXPECT_EQ(GachaPercentageUIController::PercentText(0.0), "0%");
}

}  // namespace

namespace {

// The result panel of a first win: after the reveal the info panel announces the animal, and its
// close (once) puts the animal on the map and closes the windows; a later opening runs nothing.
// Skipping gives the same end as waiting.
class GachaRevealTest : public AnimalWorld {
 protected:
  // Server time comes first because the reward timer depends on it, and both panels must exist
  // before the draw so that its result has somewhere to show.
  void FirstWin(bool skip) {
    P().isFirstGacha = true;
    P().isFreeGacha = true;
    StartServerTime();
    BuildAnimals();
    GachaUIController* result = GachaUIController::Create();
    AnimalInfoUIController* info = AnimalInfoUIController::Create();
    ASSERT_TRUE(result && info);
    ASSERT_TRUE(GachaController::GemOrFreeGacha());
    EXPECT_EQ(result->gachaType, static_cast<int>(AT::Dog_GreatDane));
    if (skip) {
      // Five frames in, the reveal is still running. After the skip, one second must be enough to
      // reach the info panel, against 2.5 seconds when waiting.
      Run(0.1);
      result->Skip();
      Run(1.0);
    } else {
      Run(2.5);
    }
    ASSERT_TRUE(info->isOpen()) << (skip ? "skipped" : "waited");
    // The record already owns the animal here, but its object stays inactive until the info panel
    // is closed.
    EXPECT_FALSE(Cont(AT::Dog_GreatDane)->gameObject()->activeSelf());
    info->CloseUI();
    EXPECT_TRUE(Cont(AT::Dog_GreatDane)->gameObject()->activeSelf());
    EXPECT_TRUE(A(AT::Dog_GreatDane).isNew);
    ASSERT_TRUE(A(AT::Dog_GreatDane).nextRewardTime.has_value());
    Run(0.5);
    EXPECT_FALSE(result->isOpen());
    EXPECT_EQ(result->gachaType, -1);
    // Opened again from the guide: closing it does nothing more.
    const DateTime timer = *A(AT::Dog_GreatDane).nextRewardTime;
    // Play moves the device clock as well, so a timer started again by the second close would
    // differ from the one kept above.
    Play(1.0);
    info->OpenUI(AT::Dog_GreatDane);
    info->CloseUI();
    EXPECT_EQ(*A(AT::Dog_GreatDane).nextRewardTime, timer);
  }
};

TEST_F(GachaRevealTest, ANewAnimalIsShownOnTheMapWhenItsInfoPanelClosesOnce) { FirstWin(false); }
TEST_F(GachaRevealTest, SkippingTheRevealEndsTheSameWay) { FirstWin(true); }

}  // namespace
