#include "game/GameManager.h"

#include <optional>
#include <string>

#include "core/Functions.h"
#include "engine/LocalNotifications.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "game/TitleCameraMover.h"
#include "player/ServerClock.h"
#include "player/TimeServer.h"
#include "player/UserData.h"
#include "ui/AudioManager.h"
#include "ui/LocalizationParsingManager.h"

GameManager::Hooks GameManager::hooks;

namespace {

template <class F, class... A>
void Call(const F& f, A&&... args) {
  if (f) f(std::forward<A>(args)...);
}

bool IsBuilt(const PlayerStat& p, SpecialBuildingType type) {
  const SpecialBuildingStat* stat = p.specialBuildingState.Find(type);
  return stat && stat->state == Building_Direction::Build_Complete;
}

int64_t WholeSeconds(TimeSpan time) { return static_cast<int64_t>(time.TotalSeconds()); }

}  // namespace

std::string GameManager::Localized(const std::string& key) {
  // A missing text shows its key rather than nothing.
  if (const LocalizationParsingManager* loc = LocalizationParsingManager::instance())
    if (std::optional<std::string> text = loc->LocalizationText(key)) return *text;
  return key;
}

void GameManager::Awake() { isGameStart = false; }

void GameManager::Start() {
  PlayerStat& p = UserData::GetPlayerData();
  for (int t = 0; t < static_cast<int>(SpecialBuildingType::Count); ++t)
    Call(hooks.specialBuildingInitialize, static_cast<SpecialBuildingType>(t));
  for (int t = 0; t < static_cast<int>(VillageType::Count); ++t)
    Call(hooks.villageInitialize, static_cast<VillageType>(t));
  Call(hooks.villageBuildPriceSetting);
  Call(hooks.animalInitialize);
  Call(hooks.solarPowerCalculator);
  Call(hooks.dormantSetting);
  Call(hooks.tapRewardCalculator);
  Call(hooks.autoTapInitialized);
  SecGoldCalculator();
  if (hooks.gameStartSetting)
    hooks.gameStartSetting();
  else
    StartCoroutine(GameStartRoutine());

  if (p.isTutorialClear) {
    Call(hooks.addDailyQuestCheckEvent);
    if (!p.nextNileRewardTime.has_value()) {
      TimeSpan coolTime = hooks.nileRewardCoolTime ? hooks.nileRewardCoolTime() : TimeSpan();
      p.nextNileRewardTime = ServerClock::Now() + coolTime;
    }
    TimeServer& time = TimeServer::Instance();
    time.AddEventList(*p.nextNileRewardTime, nullptr);
    // Fires at the time service's next once-a-second check.
    time.AddEventList(DateTime(time.ServerTimeTicks()), [] { Call(hooks.checkAttendance); });
    Call(hooks.homingPigeonInitialized);
  } else if (p.nextNileRewardTime.has_value()) {
    p.nextNileRewardTime.reset();
    p.nileRewardType = RewardType::None;
  }
}

eng::Routine GameManager::GameStartRoutine() {
  co_await eng::WaitForSeconds(0.3f);
  Call(hooks.titleCanvasOnOff, false);
  Call(hooks.topUITween, true);
  Call(hooks.cameraMoveEnabled, true);
  AudioManager::GetSharedInstance()->PlayBGM(UserData::GetPlayerData().isLuxorBuff ? 1 : 0, 1.0f);
  co_await eng::WaitForSeconds(0.15f);
  isGameStart = true;
  if (UserData::GetPlayerData().isTutorialClear) {
    Call(hooks.showAllAnchors, true);
    Call(hooks.showToastPopup, true);
    Call(hooks.questClearInitialize, true);
    Call(hooks.pigeonIcon, true);
    StartCoroutine(SubscribeRewardAfter(1.0f));
    StartCoroutine(IconShowAfter(2.0f));
  } else {
    Call(hooks.startTutorial);
    Call(hooks.pigeonIcon, false);
    MarkIconsShown();
  }
}

eng::Routine GameManager::SubscribeRewardAfter(float delay) {
  co_await eng::WaitForSeconds(delay);
  Call(hooks.subscribeReward);
}

eng::Routine GameManager::IconShowAfter(float delay) {
  co_await eng::WaitForSeconds(delay);
  IconShow();
}

void GameManager::IconShow() {
  PlayerStat& p = UserData::GetPlayerData();
  if (!p.isLuxorBuff && IsBuilt(p, SpecialBuildingType::LuxorTemple)) Call(hooks.gameStartTimeFestaSetting);
  if (!p.isAutoTap && IsBuilt(p, SpecialBuildingType::TutankHamen)) Call(hooks.gameStartAutoTapSetting);
  if (hooks.dormantIsStack && hooks.dormantIsStack()) Call(hooks.dormantGoldIcon, true);
  TimeServer& time = TimeServer::Instance();
  if (!time.GetOnServerTimeAction()) {
    time.SetOnServerTimeAction([] {
      if (!(hooks.isAdsShow && hooks.isAdsShow())) {
        Call(hooks.dormantSetting);
        if (hooks.dormantIsStack && hooks.dormantIsStack()) Call(hooks.dormantGoldIcon, true);
      }
      Call(hooks.clearAdsShow);
    });
  }
  MarkIconsShown();
}

void GameManager::MarkIconsShown() {
  iconsShown_ = true;
  // The camera rig carries the flag the rest of the game reads (TitleCameraMover.IsIconShow).
  if (TitleCameraMover::Instance) TitleCameraMover::Instance->isIconShow = true;
}

void GameManager::SecGoldCalculator() {
  UserData::GetPlayerData().SetSecGold(hooks.allVillageSecGold ? hooks.allVillageSecGold() : Ulimf());
}

Ulimf GameManager::GetSecGoldProduct(TimeSpan time) {
  return GetSecGoldProduct(static_cast<int>(WholeSeconds(time)));
}

Ulimf GameManager::GetSecGoldProduct(int sec) { return UserData::GetPlayerData().secGold * Decimal(sec); }

Ulimf GameManager::GetSecSolarProduct(TimeSpan time) {
  return GetSecSolarProduct(static_cast<int>(WholeSeconds(time)));
}

Ulimf GameManager::GetSecSolarProduct(int sec) {
  Ulimf perSecond = hooks.solarAmount ? hooks.solarAmount() : Ulimf();
  return perSecond * Decimal(sec);
}

void GameManager::OnApplicationFocus(bool hasFocus) {
  if (hasFocus && hooks.solarManagerExists && hooks.solarManagerExists()) Call(hooks.dayNightTimeSetting);
}

void GameManager::WriteSignIn() {
  UserData::SetSignIn(hooks.isSignedIn && hooks.isSignedIn());
}

void GameManager::OnApplicationPause(bool paused) {
  if (!paused) return;
  WriteSignIn();
  if (!(hooks.isAdsShow && hooks.isAdsShow())) GetOutApplication();
}

void GameManager::OnApplicationQuit() {
  WriteSignIn();
  if (!hooks.dormantExists || hooks.dormantExists()) GetOutApplication();
}

void GameManager::GetOutApplication() {
  PlayerStat& p = UserData::GetPlayerData();
  eng::Settings& settings = eng::GetSettings();
  const bool server = ServerClock::IsServerTime();
  if (hooks.dormantIsStack && hooks.dormantIsStack()) {
    if (server) {
      TimeSpan stacked = hooks.dormantTime ? hooks.dormantTime() : TimeSpan();
      settings.SetString(kExitTimeKey, (ServerClock::Now() - stacked).ToGeneralString());
      GetPush();
    } else {
      settings.SetString(kExitTimeKey, "");
    }
  } else if (IsBuilt(p, SpecialBuildingType::Hotel)) {
    settings.SetString(kExitTimeKey, server ? ServerClock::Now().ToGeneralString() : std::string());
    GetPush();
  }
  UserData::SaveData(hooks.isSignedIn && hooks.isSignedIn(), false);
}

void GameManager::GetPush() {
  if (!UserData::GetPushNotification()) return;
  eng::LocalNotifications& push = eng::GetLocalNotifications();
  push.CancelAll();
  const PlayerStat& p = UserData::GetPlayerData();
  const SpecialBuildingStat* hotel = p.specialBuildingState.Find(SpecialBuildingType::Hotel);
  TimeSpan capacity = Functions::GetDormantTime(hotel ? hotel->level : 1);
  TimeSpan left = capacity - (hooks.dormantTime ? hooks.dormantTime() : TimeSpan());
  TimeSpan next;
  eng::ScheduledNotification n{Localized("PUSH_title"), Localized("PUSH_text"), 0, {}};
  if (left >= TimeSpan(0, 0, 30, 0)) {
    n.delaySeconds = static_cast<double>(static_cast<int64_t>(left.TotalMinutes()) * 60);
    next = left + TimeSpan(1, 0, 0, 0);
  } else {
    n.delaySeconds = 3600;
    next = TimeSpan(1, 1, 0, 0);
  }
  push.Schedule(n);
  GetPushAfter24Hours(next);
}

void GameManager::GetPushAfter24Hours(TimeSpan pushTime) {
  const PlayerStat& p = UserData::GetPlayerData();
  eng::ScheduledNotification n;
  n.delaySeconds = pushTime.TotalSeconds();
  if (p.currentPyramidLevel < Pyramid_Level::Pyramid_Level_8) {
    std::string nameKey = "Pyramid_Maxlv";
    auto next = static_cast<Pyramid_Level>(static_cast<int>(p.currentPyramidLevel) + 1);
    if (const PyramidInfo* info = p.pyramidInfo.Find(next)) {
      for (SpecialBuildingType type : info->essentialsBuilding) {
        if (!IsBuilt(p, type)) {
          nameKey = "build_special" + std::to_string(static_cast<int>(type)) + "_name";
          break;
        }
      }
    }
    n.title = Localized("PUSH1_title");
    n.body = Localized("PUSH1_text");
    const std::string name = Localized(nameKey);
    for (size_t at = n.body.find('*'); at != std::string::npos; at = n.body.find('*', at + name.size()))
      n.body.replace(at, 1, name);
  } else {
    n.title = Localized("PUSH_title");
    n.body = Localized("PUSH_text");
  }
  eng::GetLocalNotifications().Schedule(n);
}
