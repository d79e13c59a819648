/*
 * Conducts the game scene from its start to the player's exit. Start initialises the subsystems,
 * works out the gold rate and launches GameStartRoutine, which after short waits opens either the
 * normal interface or the tutorial. On the normal path IconShow follows and subscribes to the time
 * server, so that later answers settle the offline reward again. The production helpers multiply
 * stored per-second rates by seconds. On leaving, GetOutApplication has the exit time written,
 * schedules reminders through GetPush and saves the player record that all these steps share.
 */
#include "game/GameManager.h"

#include <optional>
#include <string>

#include "animals/AnimalContainer.h"
#include "core/Functions.h"
#include "engine/GameObject.h"
#include "engine/LocalNotifications.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "game/AutoTapManager.h"
#include "game/CameraMoveController.h"
#include "game/HomingPigeonController.h"
#include "game/NileRewardController.h"
#include "game/SolarPowerManager.h"
#include "game/TapRewardManager.h"
#include "game/TimeFestaManager.h"
#include "game/TitleCameraMover.h"
#include "player/AttendanceManager.h"
#include "player/DormantManager.h"
#include "player/GameServicesManager.h"
#include "player/ServerClock.h"
#include "player/TimeServer.h"
#include "player/UserData.h"
#include "quests/QuestController.h"
#include "quests/TutorialManager.h"
#include "shop/AdvertManager.h"
#include "shop/SubscribeUIController.h"
#include "ui/AudioManager.h"
#include "ui/CICanvasController.h"
#include "ui/IngameAnchorUIController.h"
#include "ui/LocalizationParsingManager.h"
#include "ui/ToastPopupUIController.h"
#include "ui/WorldUIController.h"
#include "world/AllVillageContainer.h"
#include "world/SpecialBuildingContainer.h"

namespace {

// One step of the start (or of the game-start routine), on the scene's instance of T when there
// is one; logged so that the order can be followed.
template <class T, class F>
void Step(const char* what, F&& f) {
  // Instance is read at the moment of the call, so a routine that resumes after a wait works with
  // the object present then, or skips the step.
  if (T* t = T::Instance) {
    eng::Log::Debug(std::string("game start: ") + what);
    f(*t);
  }
}

bool DormantIsStack() { return DormantManager::Instance && DormantManager::Instance->isStack; }
// Without a DormantManager the span is empty, so GetPush then counts the full offline capacity as
// still left.
TimeSpan DormantTime() { return DormantManager::Instance ? DormantManager::Instance->dormantTime : TimeSpan(); }

bool IsBuilt(const PlayerStat& p, SpecialBuildingType type) { return p.BuiltSpecialBuilding(type) != nullptr; }

// The fraction is cut off, not rounded: 90.9 seconds give 90.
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
  // The counter is cast to the enum, so its values must run without gaps from 0 to Count - 1.
  // `what` holds the text for the whole call because Step receives only a pointer to it.
  for (int t = 0; t < static_cast<int>(SpecialBuildingType::Count); ++t) {
    const std::string what = "SpecialBuildingContainer.Initialize(" + std::to_string(t) + ")";
    Step<SpecialBuildingContainer>(what.c_str(), [t](auto& c) { c.Initialize(static_cast<SpecialBuildingType>(t)); });
  }
  for (int t = 0; t < static_cast<int>(VillageType::Count); ++t) {
    const std::string what = "AllVillageContainer.Initialize(" + std::to_string(t) + ")";
    Step<AllVillageContainer>(what.c_str(), [t](auto& c) { c.Initialize(static_cast<VillageType>(t)); });
  }
  Step<AllVillageContainer>("AllVillageContainer.BuildPriceSetting", [](auto& c) { c.BuildPriceSetting(); });
  Step<AnimalContainer>("AnimalContainer.Initialize", [](auto& c) { c.Initialize(); });
  Step<SolarPowerManager>("SolarPowerManager.SolarPowerCalculator", [](auto& c) { c.SolarPowerCalculator(); });
  Step<DormantManager>("DormantManager.DormantSetting", [](auto& c) { c.DormantSetting(); });
  Step<TapRewardManager>("TapRewardManager.TapRewardCalculator", [](auto& c) { c.TapRewardCalculator(); });
  Step<AutoTapManager>("AutoTapManager.Initialized", [](auto& c) { c.Initialized(); });
  // Takes its sum from AllVillageContainer, so it has to come after the village Initialize calls
  // above.
  SecGoldCalculator();
  // The glide from the title view runs beside the game-start routine, so the routine keeps its
  // own timings (the game has started 0.45 s in) while the camera is still on its way; touches
  // wait for the glide because it counts as a camera sequence.
  Step<TitleCameraMover>("TitleCameraMover.GameStartSetting", [](auto& c) { c.GameStartSetting(); });
  StartCoroutine(GameStartRoutine());

  if (p.isTutorialClear) {
    Step<QuestController>("QuestController.AddDailyQuestCheckEvent", [](auto& c) { c.AddDailyQuestCheckEvent(); });
    // The first ship is scheduled from server time only; without it the Nile controller
    // schedules it once the server answers.
    TimeServer& time = TimeServer::Instance();
    if (!p.nextNileRewardTime.has_value() && ServerClock::IsServerTime()) {
      // Without a Nile controller the cool time is an empty span and the first ship is due at
      // once.
      TimeSpan coolTime =
          NileRewardController::Instance ? NileRewardController::Instance->GetRewardCoolTime() : TimeSpan();
      p.nextNileRewardTime = ServerClock::Now() + coolTime;
    }
    // Covers both a time kept in the player record and one set just above. No callback is attached
    // to this event.
    if (p.nextNileRewardTime.has_value()) time.AddEventList(*p.nextNileRewardTime, nullptr);
    // Fires at the time service's next once-a-second check.
    time.AddEventList(DateTime(time.ServerTimeTicks()), [] {
      if (AttendanceManager::Instance) AttendanceManager::Instance->CheckAttendance();
    });
    Step<HomingPigeonController>("HomingPigeonController.Initialized", [](auto& c) { c.Initialized(); });
  } else if (p.nextNileRewardTime.has_value()) {
    // Until the tutorial is cleared no ship may be pending, so a time left in the record is
    // dropped together with its reward type.
    p.nextNileRewardTime.reset();
    p.nileRewardType = RewardType::None;
  }
}

eng::Routine GameManager::GameStartRoutine() {
  co_await eng::WaitForSeconds(0.3f);
  if (CICanvasController::Instance) CICanvasController::Instance->SetOnOffUI(false);
  Step<IngameAnchorUIController>("IngameAnchorUIController.TopUITween(true)", [](auto& c) { c.TopUITween(true); });
  if (CameraMoveController::Instance) CameraMoveController::Instance->SetEnabled(true);
  AudioManager::GetSharedInstance()->PlayBGM(UserData::GetPlayerData().isLuxorBuff ? 1 : 0, 1.0f);
  co_await eng::WaitForSeconds(0.15f);
  // Set before the steps below, so that whatever they call already sees the game as started.
  isGameStart = true;
  if (UserData::GetPlayerData().isTutorialClear) {
    Step<IngameAnchorUIController>("IngameAnchorUIController.ShowAll(true)", [](auto& c) { c.ShowAll(true); });
    Step<ToastPopupUIController>("ToastPopupUIController.ShowToastPopup(true)",
                                 [](auto& c) { c.ShowToastPopup(true); });
    Step<QuestController>("QuestController.QuestClearInitialize(true)", [](auto& c) { c.QuestClearInitialize(true); });
    Step<WorldUIController>("WorldUIController.PigeonIcon(true)", [](auto& c) { c.PigeonIcon(true); });
    // Both routines are started, not awaited, so they run side by side and count from this point.
    // With the 0.45 s already spent, the subscription reward comes about 1.45 s after Start and
    // the icons about 2.45 s after it.
    StartCoroutine(SubscribeRewardAfter(1.0f));
    StartCoroutine(IconShowAfter(2.0f));
  } else {
    Step<TutorialManager>("TutorialManager.StartTutorial", [](auto& c) { c.StartTutorial(); });
    Step<WorldUIController>("WorldUIController.PigeonIcon(false)", [](auto& c) { c.PigeonIcon(false); });
    // This path does not go through IconShow, so the flags are set here; otherwise they would stay
    // false.
    MarkIconsShown();
  }
}

eng::Routine GameManager::SubscribeRewardAfter(float delay) {
  co_await eng::WaitForSeconds(delay);
  Step<SubscribeUIController>("SubscribeUIController.GetReward", [](auto& c) { c.GetReward(); });
}

eng::Routine GameManager::IconShowAfter(float delay) {
  co_await eng::WaitForSeconds(delay);
  IconShow();
}

void GameManager::IconShow() {
  PlayerStat& p = UserData::GetPlayerData();
  // The festival set-up needs the temple built and no buff already running. Auto tap below follows
  // the same pattern with its own building and flag.
  if (!p.isLuxorBuff && IsBuilt(p, SpecialBuildingType::LuxorTemple))
    Step<TimeFestaManager>("TimeFestaManager.GameStartTimeFestaSetting",
                           [](auto& c) { c.GameStartTimeFestaSetting(); });
  if (!p.isAutoTap && IsBuilt(p, SpecialBuildingType::TutankHamen))
    Step<AutoTapManager>("AutoTapManager.GameStartAutoTapSetting", [](auto& c) { c.GameStartAutoTapSetting(); });
  if (DormantIsStack())
    Step<WorldUIController>("WorldUIController.DormantGoldIcon(true)", [](auto& c) { c.DormantGoldIcon(true); });
  // From now on every answer of the time server settles the offline reward again, unless it
  // came back from an advert.
  if (!serverTimeSub_.active()) {
    // The active() test above keeps a repeated IconShow from subscribing twice, which would run
    // this action twice for each answer. The lambda captures nothing and looks the instances up on
    // each run, so it holds no pointer to an object that may be gone.
    auto resume = [] {
      if (!AdvertManager::IsAdsShow()) {
        if (DormantManager::Instance) DormantManager::Instance->DormantSetting();
        if (DormantIsStack() && WorldUIController::Instance) WorldUIController::Instance->DormantGoldIcon(true);
      }
      // Cleared only after the test above. Clearing it earlier would make a return from an advert
      // look like an ordinary one, and leaving it set would hold back the settling on later
      // answers as well.
      if (AdvertManager::Instance) AdvertManager::Instance->isAdsShow = false;
    };
    serverTimeSub_ = TimeServer::Instance().serverTimeRetrieved.Subscribe(resume);
    // The first answer usually comes before this point (the start measured without it): settle
    // now what that answer would have settled. The offline reward measures each exit only once.
    if (ServerClock::IsServerTime()) resume();
  }
  MarkIconsShown();
}

void GameManager::MarkIconsShown() {
  iconsShown_ = true;
  // The camera rig carries the flag the rest of the game reads (TitleCameraMover.IsIconShow).
  if (TitleCameraMover::Instance) TitleCameraMover::Instance->isIconShow = true;
}

void GameManager::SecGoldCalculator() {
  // The stored rate is what GetSecGoldProduct multiplies. It does not follow the villages by
  // itself, so this must be called again whenever their production changes.
  UserData::GetPlayerData().SetSecGold(AllVillageContainer::Instance ? AllVillageContainer::Instance->GetSecGold()
                                                                     : Ulimf());
}

Ulimf GameManager::GetSecGoldProduct(TimeSpan time) { return GetSecGoldProduct(static_cast<int>(WholeSeconds(time))); }

Ulimf GameManager::GetSecGoldProduct(int sec) { return UserData::GetPlayerData().secGold * Decimal(sec); }

Ulimf GameManager::GetSecSolarProduct(TimeSpan time) {
  return GetSecSolarProduct(static_cast<int>(WholeSeconds(time)));
}

Ulimf GameManager::GetSecSolarProduct(int sec) {
  // The solar rate is read live from its manager, unlike the gold rate, which comes from the
  // player record.
  Ulimf perSecond = SolarPowerManager::Instance ? SolarPowerManager::Instance->solarAmount : Ulimf();
  return perSecond * Decimal(sec);
}

// Only regained focus matters here; the exit bookkeeping hangs on pause and quit, not on losing
// focus.
void GameManager::OnApplicationFocus(bool hasFocus) {
  if (hasFocus && SolarPowerManager::Instance) SolarPowerManager::Instance->DayNightTimeSetting();
}

void GameManager::WriteSignIn() { UserData::SetSignIn(GameServicesManager::GetIsSignIn()); }

void GameManager::OnApplicationPause(bool paused) {
  if (!paused) return;
  WriteSignIn();
  // An advert shown over the game can pause it too. Treating that as an exit would write an exit
  // time and schedule reminders although the player has not left, so only the sign-in state is
  // written then.
  if (!AdvertManager::IsAdsShow()) GetOutApplication();
}

void GameManager::OnApplicationQuit() {
  WriteSignIn();
  // A quit can follow a pause, so GetOutApplication may run twice in a row. Reminders do not pile
  // up, because GetPush cancels the earlier ones before it schedules new ones.
  if (DormantManager::Instance) GetOutApplication();
}

void GameManager::GetOutApplication() {
  PlayerStat& p = UserData::GetPlayerData();
  // This and `stack` are read before WriteExitTime, so the choice of reminders rests on the state
  // at the moment of leaving, even if that call changes it.
  const bool server = ServerClock::IsServerTime();
  // The offline reward writes its own exit time; the reminders follow the same cases.
  const bool stack = DormantIsStack();
  if (DormantManager::Instance) DormantManager::Instance->WriteExitTime();
  // While the offline reward is stacked, reminders depend on server time alone, so a built Hotel
  // does not help without it. Otherwise the Hotel decides.
  if (stack ? server : IsBuilt(p, SpecialBuildingType::Hotel)) GetPush();
  // Saved last, so that changes the steps above make to the player record are included.
  UserData::SaveData(GameServicesManager::GetIsSignIn(), false);
}

void GameManager::GetPush() {
  if (!UserData::GetPushNotification()) return;
  eng::LocalNotifications& push = eng::GetLocalNotifications();
  // Must come before both Schedule calls, the one below and the one in GetPushAfter24Hours, or it
  // would remove the new reminders along with the old.
  push.CancelAll();
  const PlayerStat& p = UserData::GetPlayerData();
  const SpecialBuildingStat* hotel = p.specialBuildingState.Find(SpecialBuildingType::Hotel);
  // A missing hotel counts as level 1. `left` is the part of the offline capacity not yet used; a
  // span below zero simply takes the short branch below.
  TimeSpan capacity = Functions::GetDormantTime(hotel ? hotel->level : 1);
  TimeSpan left = capacity - DormantTime();
  TimeSpan next;
  eng::ScheduledNotification n{Localized("PUSH_title"), Localized("PUSH_text"), 0, {}};
  // The numbers are days, hours, minutes and seconds, so the limit is 30 minutes. With 2 h 15 min
  // 40 s left, the first reminder waits 135 whole minutes, 8100 s, and the second 26 h 15 min 40
  // s.
  if (left >= TimeSpan(0, 0, 30, 0)) {
    n.delaySeconds = static_cast<double>(static_cast<int64_t>(left.TotalMinutes()) * 60);
    next = left + TimeSpan(1, 0, 0, 0);
  } else {
    // With less than half an hour left the first reminder waits a full hour instead, and the
    // second follows a day after it, at 25 hours.
    n.delaySeconds = 3600;
    next = TimeSpan(1, 1, 0, 0);
  }
  push.Schedule(n);
  GetPushAfter24Hours(next);
}

void GameManager::GetPushAfter24Hours(TimeSpan pushTime) {
  const PlayerStat& p = UserData::GetPlayerData();
  eng::ScheduledNotification n;
  // pushTime is the whole delay from now; GetPush has already added the extra day.
  n.delaySeconds = pushTime.TotalSeconds();
  // Below level 8 adding one still gives a valid level to look up. At level 8 there is no next
  // goal to name, so the general text is used.
  if (p.currentPyramidLevel < Pyramid_Level::Pyramid_Level_8) {
    // Stays as the name when the next level has no info or its required buildings are all built.
    // Otherwise the first unbuilt one in list order is named: type value 3 gives the key
    // build_special3_name.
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
    // The search goes on behind the inserted name, so a '*' inside the name is not replaced again
    // and the loop ends. In "Build *!" with the name "Hotel", the star is at 6 and the search
    // resumes at 11, on the '!'.
    for (size_t at = n.body.find('*'); at != std::string::npos; at = n.body.find('*', at + name.size()))
      n.body.replace(at, 1, name);
  } else {
    n.title = Localized("PUSH_title");
    n.body = Localized("PUSH_text");
  }
  eng::GetLocalNotifications().Schedule(n);
}
