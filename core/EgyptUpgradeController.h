#pragma once
// The standard texts of an upgrade panel (name, production, production gain, description,
// costs), shared by the building toast, the build and upgrade windows and the building lists.
// What only the world knows (a village's cached production and prices, the number of villages
// built) comes through `source`, which the world layer fills at start.
#include <functional>

#include "core/DateTime.h"
#include "core/GameTypes.h"
#include "core/TextElement.h"
#include "core/Ulimf.h"

class EgyptUpgradeController {
 public:
  struct Source {
    std::function<Ulimf(int village)> villageGoldProduction;    // production at the current level
    std::function<Ulimf(int village)> villageUpgradeProduct;    // gain of the next level
    std::function<Ulimf(int village)> villageUpgradeGoldPrice;  // next level, after discounts
    std::function<Ulimf(int village)> villageUpgradeSolarPrice;
    std::function<Ulimf()> villageBuildPrice;             // price of the next village
    std::function<int()> houseVillageCount;               // villages built + 1
    std::function<Ulimf(int building)> specialGoldPrice;  // build prices
    std::function<Ulimf(int building)> specialSolarPrice;
    std::function<Ulimf(int building)> specialUpgradePrice;  // next level, after discounts
  };
  static Source source;

  static void GetNameText(TextElement& text, ToastType _upgradeType, int _index);
  static void GetInfoText(TextElement& text, ToastType _upgradeType, int _index);
  static void GetProduct(TextElement& text, ToastType _upgradeType, int _level, int _index);
  static void GetProductIncreaseProduct(TextElement& text, ToastType _upgradeType, int _level, int _index);
  static void GetSingleCostText(TextElement& text, ToastType _upgradeType, int _level, int _index);
  static void GetDoubleCostText(TextElement& text1, TextElement& text2, ToastType _upgradeType, int _level, int _index);

  // "Mark_time" / "Mark_hour" / "Mark_min" for a Hotel capacity (days are not shown).
  static void SetCapacityText(TextElement& text, const TimeSpan& span);
  // A float in the short form panels show it in: up to seven significant digits, no trailing
  // zeros ("1.5", "2", "0.15").
  static std::string FloatText(float value);
};
