/*
 * Keeps each achievement in two places, a flag in the player record and a report to the platform's
 * service. Grant sets the flag first and reports only when signed in, so what is earned offline
 * waits in the record until a successful SignIn runs RenewalAchievement, which grants every
 * flagged one again. Initialized connects the two gold events to Grant, and changed tells
 * listeners that the service's side may have moved.
 */
#include "player/GameServicesManager.h"

#include <map>

#include <pugixml.hpp>

#include "engine/GameServices.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "player/PlatformCloudSave.h"
#include "player/UserData.h"
#include "ui/AchievementUIController.h"
#include "ui/AnalyticsManager.h"

namespace {

// Hands out a reference so that Grant can write and IsEarned can read through one mapping.
// KingOfLogistics leaves the switch for the final return, which gives every path a flag to refer
// to.
bool& Flag(PlayerStat& p, GameServicesManager::Achievement which) {
  using A = GameServicesManager::Achievement;
  switch (which) {
    case A::Step_By_Step: return p.isAchievement_StepByStep;
    case A::LookOnMyWorks: return p.isAchievement_LookOnMyWorks;
    case A::Millionaire: return p.isAchievement_Millionaire;
    case A::Billionaire: return p.isAchievement_Billionaire;
    case A::KingOfLogistics: break;
  }
  return p.isAchievement_KingOfLogistics;
}

// The services' identifiers, read once from Data/achievements.
const std::map<std::string, std::string>& Ids() {
  static std::map<std::string, std::string> ids;
  static bool read = false;
  if (read) return ids;
  // Set before loading, so a missing or malformed table is logged once and not tried again. The
  // map then stays empty, every ServiceId is empty, and Grant only sets record flags.
  read = true;
  auto text = eng::Resources::LoadText("Data/achievements");
  pugi::xml_document doc;
  if (!text || !doc.load_string(text->c_str())) {
    eng::Log::Error("the achievement table Data/achievements is missing or malformed");
    return ids;
  }
  for (pugi::xml_node a : doc.child("achievements").children("achievement"))
    ids[a.attribute("name").as_string()] = a.attribute("id").as_string();
  return ids;
}

}  // namespace

const GameServicesManager::AchievementInfo& GameServicesManager::Info(Achievement which) {
  for (const AchievementInfo& a : kAchievements)
    if (a.which == which) return a;
  return kAchievements[0];
}

std::string GameServicesManager::ServiceId(Achievement which) {
  const auto& ids = Ids();
  auto it = ids.find(Info(which).name);
  return it == ids.end() ? std::string() : it->second;
}

void GameServicesManager::ResetStatics() {
  isSignIn = false;
  changed.Clear();
  millionaireSub_.Reset();
  billionaireSub_.Reset();
}

// The service's own answer wins; the isSignIn flag counts only where there is no service.
bool GameServicesManager::GetIsSignIn() {
  eng::GameServices* s = eng::GetGameServices();
  return s ? s->IsSignedIn() : isSignIn;
}

void GameServicesManager::Initialized() {
  // Subscribed before the checks below, so both achievements still reach the record without a
  // service or when the player has sign-in switched off.
  millionaireSub_ = UserData::events.millionaireReached.Subscribe([] { GetAchievement_Millionaire(); });
  billionaireSub_ = UserData::events.billionaireReached.Subscribe([] { GetAchievement_Billionaire(); });
  if (!eng::GetGameServices()) return;
  if (!UserData::GetSignIn()) return;
  SignIn([](bool ok) {
    if (ok) PlatformCloudSave::GetInstance().GetIsGameData(UserData::kCloudFileName, {}, {});
  });
}

void GameServicesManager::SignIn(std::function<void(bool)> onComplete) {
  eng::GameServices* s = eng::GetGameServices();
  if (GetIsSignIn()) {
    eng::Log::Info("Already loged in");
    return;
  }
  if (!s) {
    eng::Log::Info("game services: none on this platform");
    if (onComplete) onComplete(false);
    return;
  }
  // The callback holds its own copy of onComplete because the answer may come after SignIn has
  // returned. The caller hears first, then the earned achievements are reported, and changed comes
  // last, also after a failure.
  s->SignIn([onComplete](bool ok) {
    isSignIn = ok;
    eng::Log::Info(ok ? "game services: signed in" : "game services: sign-in failed");
    if (onComplete) onComplete(ok);
    if (ok) RenewalAchievement();
    changed.Invoke();
  });
}

void GameServicesManager::ShowAchievementsUI() {
  if (!GetIsSignIn()) return;
  // A service that cannot show a list returns false here, and the game's own panel opens instead.
  if (eng::GameServices* s = eng::GetGameServices(); s && s->ShowAchievements()) return;
  if (AchievementUIController* panel = AchievementUIController::Get()) panel->OpenUI();
}

bool GameServicesManager::IsEarned(Achievement which) {
  return UserData::playerData && Flag(*UserData::playerData, which);
}

bool GameServicesManager::IsReported(Achievement which) {
  eng::GameServices* s = eng::GetGameServices();
  const std::string id = ServiceId(which);
  return s && !id.empty() && s->IsAchievementEarned(id);
}

void GameServicesManager::Grant(Achievement which) {
  // Must stay ahead of the early returns: the flag is what RenewalAchievement later reads to
  // repeat a report that could not be sent.
  Flag(UserData::GetPlayerData(), which) = true;
  eng::GameServices* s = eng::GetGameServices();
  if (!s || !GetIsSignIn()) return;
  const std::string id = ServiceId(which);
  if (id.empty()) return;
  // Points into the static kAchievements table, so the pointer is still valid when the report is
  // answered later.
  const char* name = Info(which).name;
  s->ReportAchievement(id, 100.0, [name](bool ok) {
    if (ok) {
      eng::Log::Info(std::string("achievement reported: ") + name);
      AnalyticsManager::Achievement(name);
      changed.Invoke();
    } else {
      eng::Log::Warning(std::string("achievement not reported: ") + name);
    }
  });
}

void GameServicesManager::RenewalAchievement() {
  if (!UserData::playerData) return;
  for (Achievement a : {Achievement::Step_By_Step, Achievement::LookOnMyWorks, Achievement::Billionaire,
                        Achievement::Millionaire, Achievement::KingOfLogistics})
    if (IsEarned(a)) Grant(a);
}
