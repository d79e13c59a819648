/*
 * Runs two independent loops for an animal: a coroutine that moves it through random behaviour
 * states, and a reward cycle whose next time is kept in the player's record. ScheduleReward queues
 * that time, the event shows an icon from the pool, and a tap returns through CollectReward, which
 * restarts the cooldown, works out the amount, pays it and saves. An animal that starts inactive
 * wakes when it is first shown, so SetActive(true) comes before StartAnimation, which needs the
 * mover and path that Awake sets up.
 */
#include "animals/AnimalController.h"

#include <algorithm>

#include "animals/AnimalContainer.h"
#include "animals/AnimalIconController.h"
#include "animals/AnimalRewardUIContainer.h"
#include "animals/SpeedController.h"
#include "animals/SplineMover.h"
#include "core/EgyptState.h"
#include "engine/Device.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/render/FigureAnimator.h"
#include "game/SolarPowerManager.h"
#include "player/ServerClock.h"
#include "player/TimeServer.h"
#include "player/UserData.h"
#include "ui/AudioManager.h"
#include "ui/FxManager.h"
#include "ui/UIFxController.h"

namespace {

const std::vector<int>& GoldList(const EgyptState& s, AnimalSize size) {
  return size == AnimalSize::Small ? s.small_gold() : size == AnimalSize::Normal ? s.normal_gold() : s.big_gold();
}
const std::vector<int>& SunList(const EgyptState& s, AnimalSize size) {
  return size == AnimalSize::Small ? s.small_sun() : size == AnimalSize::Normal ? s.normal_sun() : s.big_sun();
}
// Levels count from 1 and the list from 0, and a level beyond either end uses the nearest entry.
// With five entries, level 1 reads index 0 and level 9 reads index 4. An empty list gives 0.
int AtLevel(const std::vector<int>& list, int level) {
  if (list.empty()) return 0;
  return list[static_cast<std::size_t>(std::clamp(level - 1, 0, static_cast<int>(list.size()) - 1))];
}
// Minutes of production as the reward's factor, in single precision as the reward has always been.
Decimal MinutesFactor(int minutes) { return Decimal::FromFloat(60.0f * static_cast<float>(minutes)); }

}  // namespace

// An empty result means that no skill applies, which callers can tell apart from a skill whose
// value is 0. A level past the end of the table uses its last value.
std::optional<float> AnimalController::OwnedSkill(AnimalType type) {
  if (!UserData::playerData || !EgyptState::Instance) return std::nullopt;
  const AnimalState* a = UserData::GetPlayerData().animalState.Find(type);
  if (!a || !a->isUnlock) return std::nullopt;
  auto it = EgyptState::Instance->Skill_animal().find(type);
  if (it == EgyptState::Instance->Skill_animal().end() || it->second.empty()) return std::nullopt;
  const int i = std::clamp(a->level - 1, 0, static_cast<int>(it->second.size()) - 1);
  return it->second[static_cast<std::size_t>(i)];
}

AnimalState* AnimalController::Record() const {
  if (!UserData::playerData) return nullptr;
  return UserData::GetPlayerData().animalState.Find(animalType);
}

void AnimalController::Awake() {
  anim = gameObject()->GetComponent<eng::FigureAnimator>();
  splineMover = gameObject()->GetComponent<SplineMover>();
  if (!splineMover) splineMover = gameObject()->AddComponent<SplineMover>();
  if (!pathName.empty())
    if (eng::GameObject* path = eng::GameObject::Find("Paths/" + pathName, true)) splineMover->SetPath(path);
  splineMover->onEvent = [this](const std::string& call) { OnPathEvent(call); };
}

void AnimalController::Initialize() {
  const Species& sp = Table();
  // The speeds are copied before any return, so a locked animal already has them when GetAnimal
  // starts it later.
  orginSpeed = sp.orginSpeed;
  runSpeed = sp.runSpeed;
  isRewardIcon = false;
  AnimalState* s = Record();
  if (!s) return;
  if (s->isUnlock) {
    gameObject()->SetActive(true);
    StartAnimation();
    // An owned animal without a timer (the game ended between its draw and its first showing)
    // would never reward: it gets the first-win delay.
    if (!s->nextRewardTime.has_value()) s->nextRewardTime = ServerClock::Now().AddSeconds(kFirstRewardDelaySecond);
  } else {
    gameObject()->SetActive(false);
  }
  if (s->nextRewardTime.has_value()) {
    eng::Log::Debug(std::string(gameObject()->name()) + " AddRewardEvent");
    ScheduleReward();
  }
}

// The first delay replaces whatever reward time was stored, and scheduling again makes an event
// queued earlier ineffective. Without a record nothing happens, not even the showing.
void AnimalController::GetAnimal() {
  AnimalState* s = Record();
  if (!s) return;
  s->isUnlock = true;
  s->isNew = true;
  gameObject()->SetActive(true);
  if (FxManager::Instance) FxManager::Instance->GetUpgradeComplete_3x3(transform().position());
  StartAnimation();
  isRewardIcon = false;
  s->nextRewardTime = ServerClock::Now().AddSeconds(kFirstRewardDelaySecond);
  ScheduleReward();
}

void AnimalController::StartAnimation() {
  const Species& sp = Table();
  eng::Random& rng = eng::GetDevice().Rng();
  if (splineMover && !splineMover->points.empty()) {
    // Range leaves out its upper bound, so the index stays within the points and Range(0, 2) is an
    // even choice between 0 and 1.
    const int at = rng.Range(0, static_cast<int>(splineMover->points.size()));
    splineMover->StartAt(at, rng.Range(0, 2) == 1);
    splineMover->speed = orginSpeed;
    splineMover->Resume();
  }
  if (!sp.startList.empty())
    StartState(sp.startList[static_cast<std::size_t>(rng.Range(0, static_cast<int>(sp.startList.size())))]);
}

void AnimalController::StartState(int state) {
  // One routine per animal: a new start replaces the running one.
  StopCoroutine(routine_);
  routine_ = StartCoroutine(StateRoutine(state));
}

eng::Routine AnimalController::StateRoutine(int state) {
  // sp and st are references held across the wait below, so Table() has to return an object that
  // outlives the routine.
  const Species& sp = Table();
  eng::Random& rng = eng::GetDevice().Rng();
  // The routine ends when a state has no followers or an index falls outside the table; the animal
  // then keeps the flags and speed it last had.
  while (state >= 0 && state < static_cast<int>(sp.states.size())) {
    const BehaviourState& st = sp.states[static_cast<std::size_t>(state)];
    state_ = state;
    if (anim) {
      // Flags are cleared first because each state lists just the ones it turns on; otherwise
      // those of the previous state would stay set.
      anim->ResetFlags();
      for (const char* f : st.flags) anim->SetBool(f, true);
    }
    SpeedController speed;
    speed.isRunSpeed = st.isRunSpeed;
    speed.isPause = st.isPause;
    speed.OnStateEnter(*this);
    // The + 1 makes the longest time possible: 3 to 5 seconds draws from Range(3, 6), giving 3, 4
    // or 5.
    co_await eng::WaitForSeconds(static_cast<float>(rng.Range(st.minSecond, st.maxSecond + 1)));
    if (st.next.empty()) break;
    state = st.next[static_cast<std::size_t>(rng.Range(0, static_cast<int>(st.next.size())))];
  }
}

void AnimalController::SplineMoverPause() {
  if (splineMover) splineMover->Pause();
}
void AnimalController::SplineMoverResume() {
  if (splineMover) splineMover->Resume();
}
void AnimalController::ChangeOrginSpeed() {
  if (splineMover) splineMover->speed = orginSpeed;
}
void AnimalController::ChangeRunSpeed() {
  if (splineMover) splineMover->speed = runSpeed;
}

// An owned crocodile shortens the cooldown of animals of every size by its skill in percent,
// dropping any fraction of a second. A base of 600 with a skill of 25 gives 0.75 * 600 = 450. The
// value is read when a cooldown restarts, so one already running keeps its end time.
int AnimalController::GetRewardCoolSecond() const {
  const EgyptState* t = EgyptState::Instance;
  const AnimalState* s = Record();
  if (!t || !s) return 0;
  const int base = s->animalSize == AnimalSize::Small    ? t->small_time()
                   : s->animalSize == AnimalSize::Normal ? t->normal_time()
                                                         : t->big_time();
  if (std::optional<float> croc = OwnedSkill(AnimalType::Crocodile))
    return static_cast<int>((1.0f - 0.01f * *croc) * static_cast<float>(base));
  return base;
}

void AnimalController::ScheduleReward() {
  const AnimalState* s = Record();
  if (!s || !s->nextRewardTime.has_value()) return;
  // Earlier events stay on the list, and the number tells them apart: if event 4 is waiting when
  // the time is set again, the new one carries 5 and event 4 no longer matches.
  const int id = ++scheduleId_;
  const AnimalType type = animalType;
  // The event finds the animal again when it fires: the scene may be gone by then.
  TimeServer::Instance().AddEventList(*s->nextRewardTime, [type, id] {
    AnimalContainer* c = AnimalContainer::Instance;
    AnimalController* a = c ? c->GetAnimalCont(type) : nullptr;
    if (a && a->scheduleId_ == id) a->RewardIcon();
  });
}

// The fractions become consecutive bands of the draw, with gems taking what is left. At 0.5 gold
// and 0.25 sun, 0 to 49 is gold, 50 to 74 solar and 75 to 99 gems. Without the balance table the
// result is gems.
RewardType AnimalController::RewardKindFor(int r) {
  const EgyptState* t = EgyptState::Instance;
  if (!t) return RewardType::Gem;
  if (r < static_cast<int>(t->animal_per_gold() * 100.0f)) return RewardType::Gold;
  if (r < static_cast<int>((t->animal_per_gold() + t->animal_per_sun()) * 100.0f)) return RewardType::Solar;
  return RewardType::Gem;
}

glm::vec3 AnimalController::IconOffset() const {
  const AnimalState* s = Record();
  // The clamp keeps the index inside the three heights; an animal without a record gets the
  // lowest.
  const int size = s ? std::clamp(static_cast<int>(s->animalSize), 0, 2) : 0;
  return glm::vec3(0.0f, kIconHeight[size], 0.0f);
}

void AnimalController::RewardIcon() {
  // Both are tested because the flag can be set with no icon behind it, when the pool was absent
  // or could not build one. A later call then tries again.
  if (isRewardIcon && icon_) return;  // shown already
  isRewardIcon = true;
  const RewardType kind = RewardKindFor(eng::GetDevice().Rng().Range(0, 100));
  if (AnimalRewardUIContainer* pool = AnimalRewardUIContainer::Instance)
    icon_ = pool->GetRewardIcon(this, kind, IconOffset());
}

// Counts from the current server time, not from when the reward became due, so waiting to tap does
// not build up further rewards.
void AnimalController::RestartCooldown() {
  isRewardIcon = false;
  if (AnimalState* s = Record()) {
    s->nextRewardTime = ServerClock::Now().AddSeconds(GetRewardCoolSecond());
    ScheduleReward();
  }
}

// Calling this has a side effect: the cooldown restarts even if the amount then comes out empty.
// The table value is in minutes, so an entry of 5 becomes a factor of 300, and a SecGold of 10
// pays 3000.
Ulimf AnimalController::GetGoldReward() {
  RestartCooldown();
  const EgyptState* t = EgyptState::Instance;
  const AnimalState* s = Record();
  if (!t || !s) return Ulimf();
  Ulimf amount = UserData::GetPlayerData().SecGold() * MinutesFactor(AtLevel(GoldList(*t, s->animalSize), s->level));
  return amount;
}

Ulimf AnimalController::GetSolarReward() {
  RestartCooldown();
  const EgyptState* t = EgyptState::Instance;
  const AnimalState* s = Record();
  if (!t || !s) return Ulimf();
  // Without a solar manager the rate is a default Ulimf, but the cooldown has restarted all the
  // same.
  const Ulimf perSecond = SolarPowerManager::Instance ? SolarPowerManager::Instance->solarAmount : Ulimf();
  return perSecond * MinutesFactor(AtLevel(SunList(*t, s->animalSize), s->level));
}

int AnimalController::GetGemReward() {
  RestartCooldown();
  const EgyptState* t = EgyptState::Instance;
  const AnimalState* s = Record();
  if (!t || !s) return 0;
  return s->animalSize == AnimalSize::Small    ? t->small_gem()
         : s->animalSize == AnimalSize::Normal ? t->normal_gem()
                                               : t->big_gem();
}

void AnimalController::AnimalSound() {
  const char* clip = Table().sound;
  if (clip) AudioManager::GetSharedInstance()->PlaySimple3DSound(clip, transform().position(), kSoundVolume);
}

// Exactly one of the three getters runs per tap, as each restarts the cooldown. They are virtual,
// so a species can change the amount without touching the payment.
void AnimalController::CollectReward(AnimalIconController& icon) {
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
  PayReward(kind, amount, gems, 1);
}

// Adds the same reward `times` times, while the quest count, the hiding of the icon and the save
// happen once. The balances change before any effect starts, so payment does not depend on the
// effects being available.
void AnimalController::PayReward(RewardType kind, const Ulimf& amount, int gems, int times) {
  PlayerStat& p = UserData::GetPlayerData();
  UIFxController* fx = UIFxController::Instance;
  const glm::vec3 offset = IconOffset();
  for (int i = 0; i < times; ++i) {
    if (kind == RewardType::Gold) {
      p.SetCurrentGold(p.CurrentGold() + amount);
    } else if (kind == RewardType::Solar) {
      p.SetCurrentSolar(p.CurrentSolar() + amount);
    } else {
      p.SetCurrentGem(p.CurrentGem() + gems);
    }
  }
  if (fx) {
    for (int i = 0; i < times; ++i) {
      // Repeated effects are staggered: three payments start theirs at 0, 0.1 and 0.2 seconds.
      const float delay = 0.1f * static_cast<float>(i);
      if (kind == RewardType::Gold && i == 0)
        fx->GetRaiseGold(&transform(), offset, amount, true, true);
      else if (kind == RewardType::Gold)
        fx->GetRaiseGoodsDelay(&transform(), offset, kind, amount.ToString(), delay, false);
      else
        fx->GetRaiseGoodsDelay(&transform(), offset, kind,
                               kind == RewardType::Gem ? std::to_string(gems) : amount.ToString(), delay, i == 0);
    }
  }
  p.GetDailyQuestCount(QuestType::Daily_Animal, false);
  if (icon_) {
    icon_->Hide();
    // The bubble goes back to the pool and may serve another animal, so this pointer must not
    // outlive the payment.
    icon_ = nullptr;
  }
  // Saving comes last so that the new balance, the restarted cooldown and the quest count are
  // stored together.
  UserData::SaveData();
}

// Puts every queued event out of date, so none shows an icon for an animal being destroyed.
void AnimalController::OnDestroy() { ++scheduleId_; }
