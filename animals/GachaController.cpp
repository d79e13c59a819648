/*
 * Decides which animal a draw gives, applies it to the player record and keeps the rules for
 * paying and for the advert cooldown. PoolFor builds the set to choose from, and both Odds and
 * PickResult read it, so the displayed chances match the real draw. GemOrFreeGacha and
 * AdsGachaReward settle the payment or cooldown first and then call Gacha, which saves the record.
 * Everything works on the shared UserData and the balance values in EgyptState.
 */
#include "animals/GachaController.h"

#include <algorithm>

#include "animals/GachaUIController.h"
#include "core/EgyptState.h"
#include "engine/Device.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "game/AutoTapManager.h"
#include "game/GameManager.h"
#include "player/ServerClock.h"
#include "player/UserData.h"
#include "ui/AnalyticsManager.h"

AnimalType GachaController::resultType = AnimalType::None;

namespace {

int MaxLevel() { return EgyptState::Instance ? EgyptState::Instance->lv_animal_max() : 1; }

AnimalState* StateOf(AnimalType t) { return UserData::GetPlayerData().animalState.Find(t); }

// A type beyond the end of the weight table, or with a negative weight, counts as 0 and so cannot
// win a weighted draw.
int Weight(AnimalType t) {
  const std::vector<int>& w = EgyptState::Instance ? EgyptState::Instance->gacha_per() : std::vector<int>{};
  const auto i = static_cast<std::size_t>(t);
  return i < w.size() ? std::max(0, w[i]) : 0;
}

// What one draw chooses from: the rule and the numbers the draw and the odds panel share.
struct Pool {
  bool first = false;                // the player's very first draw: the Great Dane
  std::vector<AnimalType> missing;   // advert draw with animals still missing: one of these
  std::vector<AnimalType> weighted;  // otherwise by weight
  int total = 0;
  bool Empty() const { return !first && missing.empty() && total <= 0; }
};

// Callers must have checked that playerData exists. The first-draw rule wins over the advert rule;
// if the Great Dane is already at the top level, the normal pool is built instead.
Pool PoolFor(bool isAds) {
  Pool pool;
  const PlayerStat& p = UserData::GetPlayerData();
  if (p.isFirstGacha) {
    const AnimalState* dog = StateOf(AnimalType::Dog_GreatDane);
    pool.first = dog && dog->level < MaxLevel();
    if (pool.first) return pool;
  }
  for (AnimalType t : GachaController::Candidates()) {
    pool.weighted.push_back(t);
    pool.total += Weight(t);
    // StateOf cannot be null here, because Candidates lists only types that have a record. Missing
    // animals are collected whatever their weight, so an advert draw can give one whose weight is
    // 0.
    if (isAds && !StateOf(t)->isUnlock) pool.missing.push_back(t);
  }
  return pool;
}

}  // namespace

std::vector<AnimalType> GachaController::Candidates() {
  std::vector<AnimalType> c;
  if (!UserData::playerData) return c;
  for (int i = 0; i < kAnimalCount; ++i) {
    const auto t = static_cast<AnimalType>(i);
    const AnimalState* s = StateOf(t);
    if (s && s->level < MaxLevel()) c.push_back(t);
  }
  return c;
}

// Tests the ordinary pool, not the advert one, so it is false when the remaining animals have a
// total weight of 0.
bool GachaController::HasCandidate() { return UserData::playerData && EgyptState::Instance && !PoolFor(false).Empty(); }

// Follows the same order of cases as PickResult; change both together. With four animals missing,
// an advert draw gives each 1 / 4 = 0.25. All entries stay 0 when nothing can be drawn.
std::array<double, GachaController::kAnimalCount> GachaController::Odds(bool isAds) {
  std::array<double, kAnimalCount> odds{};
  if (!UserData::playerData || !EgyptState::Instance) return odds;
  const Pool pool = PoolFor(isAds);
  if (pool.first) {
    odds[static_cast<std::size_t>(AnimalType::Dog_GreatDane)] = 1.0;
  } else if (!pool.missing.empty()) {
    for (AnimalType t : pool.missing)
      odds[static_cast<std::size_t>(t)] = 1.0 / static_cast<double>(pool.missing.size());
  } else if (pool.total > 0) {
    for (AnimalType t : pool.weighted)
      odds[static_cast<std::size_t>(t)] = static_cast<double>(Weight(t)) / static_cast<double>(pool.total);
  }
  return odds;
}

AnimalType GachaController::PickResult(bool isAds) {
  if (!UserData::playerData || !EgyptState::Instance) return AnimalType::None;
  const Pool pool = PoolFor(isAds);
  if (pool.first) return AnimalType::Dog_GreatDane;
  eng::Random& rng = eng::GetDevice().Rng();
  if (!pool.missing.empty())
    return pool.missing[static_cast<std::size_t>(rng.Range(0, static_cast<int>(pool.missing.size())))];
  if (pool.total <= 0) return AnimalType::None;
  // Walks the running sum until it passes r. With weights 10, 30 and 60, r = 10 skips the first
  // type (10 is not above 10) and picks the second (40 is). The strict comparison also means a
  // weight of 0 is never picked.
  const int r = rng.Range(0, pool.total);
  int sum = 0;
  for (AnimalType t : pool.weighted) {
    sum += Weight(t);
    if (sum > r) return t;
  }
  return AnimalType::None;
}

// Applies one draw to the record. The pool is fetched before anything changes, so the one
// PickResult builds for itself follows the same rule; clearing isFirstGacha earlier would break
// that.
bool GachaController::Gacha(bool isAds, bool isRepeat) {
  if (!UserData::playerData || !EgyptState::Instance) return false;
  PlayerStat& p = UserData::GetPlayerData();
  const Pool pool = PoolFor(isAds);
  if (pool.Empty()) {
    eng::Log::Warning("gacha: no animal can be drawn");
    return false;
  }
  const AnimalType result = PickResult(isAds);
  if (result == AnimalType::None) return false;
  if (pool.first) p.isFirstGacha = false;
  resultType = result;
  AnimalState& s = *StateOf(result);
  if (!s.isUnlock) s.isUnlock = true;

  const std::vector<int>& exp = EgyptState::Instance->animal_exp();
  // Level 1 reads the first entry of the experience table, and levels past its end reuse the last
  // one. An empty table asks for 1 point per level.
  const int need =
      exp.empty() ? 1 : exp[static_cast<std::size_t>(std::clamp(s.level - 1, 0, static_cast<int>(exp.size()) - 1))];
  s.currentExp += 1;
  if (s.currentExp >= need) {
    // Surplus experience carries over to the next level, except at the last step: with a maximum
    // of 10, level 8 becomes 9 and keeps the rest, while level 9 becomes 10 and experience is
    // reset to 0.
    if (s.level < MaxLevel() - 1) {
      s.currentExp -= need;
      s.level += 1;
      AnalyticsManager::AnimalLogEvent(result, s.level);
    } else {
      s.level = MaxLevel();
      s.currentExp = 0;
    }
  }

  // These managers are told after the level has changed, so what they read from the record is
  // already up to date.
  switch (result) {
    case AnimalType::Wolf:
      if (AutoTapManager::Instance) AutoTapManager::Instance->GetWolf();
      break;
    case AnimalType::Elephant:
      if (GameManager::Instance) GameManager::Instance->SecGoldCalculator();
      break;
    default:  // the giraffe's discount is read with every price
      break;
  }
  p.GetDailyQuestCount(QuestType::Daily_Gacha, true);
  // Must run before SaveData so that the completed-collection flag is stored with this draw.
  GetIsAllAnimal();
  UserData::SaveData();
  if (!isRepeat && GachaUIController::Instance) GachaUIController::Instance->OpenUI(result, s.currentExp, s.level);
  return true;
}

void GachaController::GetIsAllAnimal() {
  PlayerStat& p = UserData::GetPlayerData();
  for (int i = 0; i < kAnimalCount; ++i) {
    const AnimalState* s = StateOf(static_cast<AnimalType>(i));
    if (!s || s->level < MaxLevel()) return;
  }
  p.isAllAnimal = true;
}

// Checks for a candidate before taking payment, so gems are not spent on an impossible draw. A
// repeat draw never uses the free one and always costs gems.
bool GachaController::GemOrFreeGacha(bool isRepeat) {
  if (!UserData::playerData || !EgyptState::Instance || !HasCandidate()) return false;
  PlayerStat& p = UserData::GetPlayerData();
  const int cost = EgyptState::Instance->gacha_cost0();
  if (p.isFreeGacha && !isRepeat) {
    p.isFreeGacha = false;
  } else if (p.CurrentGem() >= cost) {
    p.SetCurrentGem(p.CurrentGem() - cost);
    AnalyticsManager::GemSpendItem("Gacha");
  } else {
    return false;
  }
  return Gacha(false, isRepeat);
}

bool GachaController::AdsGachaReward() {
  if (!UserData::playerData || !HasCandidate()) return false;
  PlayerStat& p = UserData::GetPlayerData();
  // Set before Gacha because Gacha saves the record: the used-up offer, the new cooldown start and
  // the animal are stored together.
  p.isAdsGacha = false;
  p.lastAdsGachaTime = ServerClock::Now();
  const bool drawn = Gacha(true, false);
  AnalyticsManager::AdTypeLogEvent("FreeGacha");
  return drawn;
}

// With a cooldown of 60 minutes, a draw 45 minutes ago leaves 15, and one 70 minutes ago gives
// -10. Callers must expect negative values.
TimeSpan GachaController::RemainAdsTime() {
  if (!UserData::playerData || !EgyptState::Instance) return TimeSpan();
  PlayerStat& p = UserData::GetPlayerData();
  const DateTime now = ServerClock::Now();
  // A draw time ahead of now (a clock set back) would stretch the wait: it counts as now.
  if (p.lastAdsGachaTime > now) p.lastAdsGachaTime = now;
  return TimeSpan::FromMinutes(EgyptState::Instance->gacha_freetime()) - (now - p.lastAdsGachaTime);
}

bool GachaController::CheckAdsTime() {
  if (!UserData::playerData) return false;
  PlayerStat& p = UserData::GetPlayerData();
  if (p.isAdsGacha || p.isAllAnimal) return false;
  // The comparison is strict, so the zero span returned when EgyptState is absent does not bring
  // the offer back.
  if (RemainAdsTime() < TimeSpan()) {
    p.isAdsGacha = true;
    return true;
  }
  return false;
}
