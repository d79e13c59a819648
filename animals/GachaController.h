#pragma once
// The draw that wins animals: one animal type by the balance table's weights (or, for an advert
// draw while any animal is missing, one of the missing at random), unlocked if needed and given
// one experience point. The draw buttons' rules (costs, the free draw, the advert draw) are here
// too, so the collection screen and the result panel only call them.
#include <array>
#include <vector>

#include "core/DateTime.h"
#include "core/GameTypes.h"

class GachaController {
 public:
  static constexpr int kAnimalCount = static_cast<int>(AnimalType::Count);

  static AnimalType resultType;
  static AnimalType ResultType() { return resultType; }

  // The animals a draw can still give (below the maximum level), in type order.
  static std::vector<AnimalType> Candidates();
  static bool HasCandidate();
  // Chance in [0, 1] of each type for a draw of this kind with the current record, from the very
  // weights and rule the draw uses (the odds panel shows these).
  static std::array<double, kAnimalCount> Odds(bool isAds);
  // The animal one draw of this kind gives, by the rule above (changes nothing).
  static AnimalType PickResult(bool isAds);
  // One draw. Refused (false, nothing changed) when no animal can be drawn.
  static bool Gacha(bool isAds, bool isRepeat);
  static void GetIsAllAnimal();

  // The gem or free draw button: false when the player can pay for neither (nothing is taken).
  static bool GemOrFreeGacha(bool isRepeat = false);
  // The advert draw's reward: the cooldown starts (and is saved with the draw) before anything
  // else, so an interrupted game cannot give the draw twice.
  static bool AdsGachaReward();
  // Remaining advert-draw cooldown (server time; a stored draw time in the future counts as now).
  static TimeSpan RemainAdsTime();
  // Once the cooldown is over the advert draw is offered again (true when it just came back).
  static bool CheckAdsTime();
};
