#pragma once
// The platform's game services for the game: sign-in and the five achievements (static
// operations). The services themselves are the engine's (eng::GameServices: on the desktop a
// local profile beside the cloud slots); without them the player is never signed in.
#include <array>
#include <functional>
#include <string>

#include "engine/Event.h"

class GameServicesManager {
 public:
  // The five achievements, in the order their panel shows them.
  enum class Achievement { Step_By_Step, LookOnMyWorks, Millionaire, Billionaire, KingOfLogistics };
  struct AchievementInfo {
    Achievement which;
    const char* name;     // also the analytics name
    const char* textKey;  // localised title; textKey + "_txt" tells how it is earned
  };
  static constexpr std::array<AchievementInfo, 5> kAchievements{{
      {Achievement::Step_By_Step, "Step_By_Step", "Achievement_StepByStep"},
      {Achievement::LookOnMyWorks, "LookOnMyWorks", "Achievement_LookOnMyWorks"},
      {Achievement::Millionaire, "Millionaire", "Achievement_Millionaire"},
      {Achievement::Billionaire, "Billionaire", "Achievement_Billionaire"},
      {Achievement::KingOfLogistics, "KingOfLogistics", "Achievement_KingOfLogistics"},
  }};

  // At launch: activates the services and signs in silently when "SignIn" says so; the
  // achievements the record reaches by itself (gold per second) are granted from then on.
  static void Initialized();
  // Signed in already: logs "Already loged in" and does nothing else. Otherwise signs in, calls
  // onComplete(success) and, on success, reports every achievement the record holds again.
  static void SignIn(std::function<void(bool)> onComplete);
  static bool GetIsSignIn();
  // The platform's achievement list when it has one, else the game's own panel; signed in only.
  static void ShowAchievementsUI();

  static void GetAchievement_Step_By_Step() { Grant(Achievement::Step_By_Step); }
  static void GetAchievement_LookOnMyWorks() { Grant(Achievement::LookOnMyWorks); }
  static void GetAchievement_Millionaire() { Grant(Achievement::Millionaire); }
  static void GetAchievement_Billionaire() { Grant(Achievement::Billionaire); }
  static void GetAchievement_KingOfLogistics() { Grant(Achievement::KingOfLogistics); }
  // Reports again each achievement whose record flag is set.
  static void RenewalAchievement();

  // Sets the record flag and, signed in, reports the achievement (progress 100).
  static void Grant(Achievement which);
  // Whether the record holds the achievement / the services have it.
  static bool IsEarned(Achievement which);
  static bool IsReported(Achievement which);
  // The services' identifier (Data/achievements), empty when it has none.
  static std::string ServiceId(Achievement which);
  static const AchievementInfo& Info(Achievement which);

  // Told after a sign-in attempt and after each granted report (the achievement panel listens).
  static inline eng::Event<> changed;

  // Kept for tests and the start state; the services hold the truth (GetIsSignIn).
  static inline bool isSignIn = false;
  static void ResetStatics();

 private:
  static inline eng::Event<>::Subscription millionaireSub_;
  static inline eng::Event<>::Subscription billionaireSub_;
};
