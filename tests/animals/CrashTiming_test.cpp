// A game killed at the worst moment of a summon: a child process does the summon on the real
// settings file, tells the parent and is killed (SIGKILL) before anything else runs; the parent
// then loads what was stored, as the next launch does.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "animals/GachaController.h"
#include "tests/animals/AnimalWorld.h"

namespace {

using AT = AnimalType;

class CrashTimingTest : public AnimalWorld {
 protected:
  // A record the launch keeps: past the tutorial with its starting plots open.
  static void PlayedRecord() {
    P().isTutorialClear = true;
    P().villageState[VillageType::Neo_Abydos].state = Building_Direction::Build_Complete;
    P().villageState[VillageType::Luxor].state = Building_Direction::Buildable;
    P().specialBuildingState[SpecialBuildingType::PigeonHouse].state = Building_Direction::Buildable;
    P().specialBuildingState[SpecialBuildingType::Hotel].state = Building_Direction::Buildable;
  }
  // Runs `step` in a child process on this test's settings file and kills the child as soon as
  // the step has returned. True when the step ran and reported success.
  bool RunAndKill(const std::function<bool()>& step) {
    const std::string path = SettingsPath();
    eng::SetSettings(nullptr);
    settings_.reset();
    int fds[2];
    if (::pipe(fds) != 0) return false;
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
      ::close(fds[0]);
      eng::Settings settings(path);
      eng::SetSettings(&settings);
      const bool ok = step();
      const char done = ok ? 'y' : 'n';
      if (::write(fds[1], &done, 1) != 1) ::_exit(3);
      for (;;) ::pause();  // killed here, before any later save could run
    }
    ::close(fds[1]);
    pollfd p{fds[0], POLLIN, 0};
    char answer = 0;
    const bool answered = ::poll(&p, 1, 30000) == 1 && ::read(fds[0], &answer, 1) == 1;
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(fds[0]);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child was not killed";
    // The next launch: the same file, its stored record.
    settings_ = std::make_unique<eng::Settings>(path);
    eng::SetSettings(settings_.get());
    UserData::LoadData();
    return answered && answer == 'y';
  }
};

TEST_F(CrashTimingTest, AKillRightAfterTheAdvertSummonCannotGiveItAgain) {
  PlayedRecord();
  P().isFirstGacha = false;
  P().isAdsGacha = true;
  Own(AT::Cat);
  ASSERT_TRUE(UserData::SaveData());
  const DateTime before = ServerClock::Now();
  ASSERT_TRUE(RunAndKill([] { return GachaController::AdsGachaReward(); }));
  // The stored record has the summon and its cooldown together.
  EXPECT_FALSE(P().isAdsGacha) << "the advert summon would be offered again";
  EXPECT_GE(P().lastAdsGachaTime, before);
  int drawn = 0;
  for (int t = 1; t < 8; ++t) drawn += A(static_cast<AT>(t)).currentExp;
  EXPECT_EQ(drawn, 1) << "one missing animal was summoned";
  EXPECT_EQ(A(AT::Cat).currentExp, 0);
}

TEST_F(CrashTimingTest, AnAnimalWonJustBeforeAKillStillRewardsAfterTheRestart) {
  PlayedRecord();
  P().isFirstGacha = true;
  P().isFreeGacha = true;
  ASSERT_TRUE(UserData::SaveData());
  // The summon is stored; its info panel (whose close shows the animal) never closes.
  ASSERT_TRUE(RunAndKill([] { return GachaController::GemOrFreeGacha(); }));
  ASSERT_TRUE(A(AT::Dog_GreatDane).isUnlock);
  EXPECT_FALSE(P().isFreeGacha);
  EXPECT_FALSE(A(AT::Dog_GreatDane).nextRewardTime.has_value()) << "the kill came after the timer was set";

  StartServerTime();
  BuildAnimals();
  ASSERT_TRUE(A(AT::Dog_GreatDane).nextRewardTime.has_value()) << "an owned animal without a reward timer";
  EXPECT_TRUE(Cont(AT::Dog_GreatDane)->gameObject()->activeSelf());
  Run(9.0);
  EXPECT_TRUE(Cont(AT::Dog_GreatDane)->isRewardIcon) << "the animal never shows its reward";
}

}  // namespace
