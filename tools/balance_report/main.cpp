// sandreach-balance: what a designer reads after changing the balance table.
//
//   sandreach-balance [--data DIR] [--section all|village|special|pyramid|hotel|play|quests]
//                     [--taps N] [--levels N]
//
// Prints, from the table in DIR/Data/sandreach_stat0.xml (the shipped data folder by default),
// per level: village production and upgrade prices, special-building prices and multipliers,
// pyramid prices and solar production, Hotel capacity, and the payback time of each purchase
// (price / production gained). It ends with a simulated play-through of a regular player and
// checks that no price ever falls below the one before it. The quests section reads the quest
// chain (DIR/Data/sandreach_quest0.xml), checks it (every quest reachable from quest 0, every
// target real, no reward that pays a whole step it opens), and plays the same player following
// it: how long the tutorial takes and when each pyramid level comes with the chain's rewards.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "core/EgyptState.h"
#include "core/EgyptUpgradeController.h"
#include "core/Functions.h"

namespace {

using SB = SpecialBuildingType;

// Prints large amounts through the game's own number text, so the tables show them as Ulimf writes
// them.
std::string Amount(const Ulimf& u) { return Ulimf::UlimfToString(u); }

// Picks the unit by size: 90 s prints as "1.5 min" and 7200 s as "2.0 h"; hours run on up to two
// days, so 36 h is not shown as days. Callers divide a price by a gain without testing the gain: a
// division by zero gives infinity or NaN, both not finite, and comes out as "never".
std::string Duration(double seconds) {
  if (!std::isfinite(seconds)) return "never";
  char buf[32];
  if (seconds < 60)
    std::snprintf(buf, sizeof buf, "%.0f s", seconds);
  else if (seconds < 3600)
    std::snprintf(buf, sizeof buf, "%.1f min", seconds / 60);
  else if (seconds < 86400 * 2)
    std::snprintf(buf, sizeof buf, "%.1f h", seconds / 3600);
  else
    std::snprintf(buf, sizeof buf, "%.1f d", seconds / 86400);
  return buf;
}

// The position in this array is the building's number throughout the tool: it is cast to
// SpecialBuildingType and also indexes kOpensAt and Player::building. The order must therefore
// stay that of the enum.
const char* kBuildingNames[11] = {"PigeonHouse", "Hotel", "TutankHamen", "Store",  "LuxorTemple", "AbuSimbel",
                                  "Bank",        "Eduf",  "Karnak",      "Sphinx", "Ra"};
// The pyramid level (Pyramid_Level value) that makes each building buildable; the first two
// come with the tutorial.
const int kOpensAt[11] = {0, 0, 1, 2, 2, 3, 4, 4, 5, 6, 6};
// Villages made buildable per pyramid level, and the buildings each upgrade requires.
const std::vector<std::vector<int>> kVillagesAt = {{0, 1}, {2, 3}, {4}, {5}, {6}, {7}, {8, 9}, {}};
// Entry k lists what must stand before pyramid upgrade k, the one that takes Player::pyramid from
// k-1 to k. Each building here has kOpensAt equal to k-1 (building 4 is in entry 3 and opens at
// 2). Player::Step buys a required building without looking at buildingOpen, so a change to one
// table has to keep this match.
const std::vector<std::vector<int>> kRequired = {{}, {0}, {2}, {4}, {5}, {7}, {8}, {9, 10}};

// The Hotel adds neither a solar multiplier nor a tap reward; it lengthens the paid time away.
// Payback columns show "-" for it, and the simulated player weighs it by another rule.
bool IsTap(int b) { return b != static_cast<int>(SB::Hotel); }

// Counts failed checks over all the sections that run; main turns a count above zero into exit
// status 3.
int g_failures = 0;
// A failed check prints its line at the place in the report where it happened and lets the run go
// on, so one run shows all the failures of the chosen sections.
void Check(bool ok, const std::string& what) {
  if (!ok) {
    ++g_failures;
    std::printf("  !! %s\n", what.c_str());
  }
}

// Walks one village up level by level. The production and price functions take the previous
// level's result as their second argument, so the levels have to be visited in order from 2, with
// no gaps.
void VillageSection(const EgyptState& s, int levels) {
  std::printf("\n== Villages (one village; Giraffe and Elephant not counted) ==\n");
  std::printf("%5s %12s %10s %14s %12s %12s\n", "level", "gold/s", "gain/s", "upgrade gold", "solar", "payback");
  Ulimf prod = Functions::VillageGoldProduction(1);
  // These are already the prices to level 2, the start of the chain. That is why the loop calls
  // the price functions again only from level 3, and why the comparison with the previous price
  // starts there too.
  Ulimf gold = Functions::VillageUpgradeGoldPrice(2), solar = Functions::VillageUpgradeSolarPrice(2);
  std::printf("%5d %12s %10s %14s %12s %12s\n", 1, Amount(prod).c_str(), "", "", "", "");
  Ulimf prevGold, prevSolar;
  // The --levels option can shorten the table but not carry it past the highest level the balance
  // table has.
  int top = std::min(levels, s.lv_village_max());
  for (int level = 2; level <= top; ++level) {
    Ulimf next = Functions::VillageGoldProduction(level, prod);
    if (level > 2) {
      gold = Functions::VillageUpgradeGoldPrice(level, gold);
      solar = Functions::VillageUpgradeSolarPrice(level, solar);
      Check(gold >= prevGold && solar >= prevSolar, "village upgrade to " + std::to_string(level) + " is cheaper");
    }
    // The payback divides the gold price alone by the gold gained per second; the solar price
    // stands in its own column and is not part of it. With a price of 600 and a gain of 2 gold/s
    // it reads "5.0 min".
    double gain = next.ToApproxDouble() - prod.ToApproxDouble();
    std::printf("%5d %12s %10s %14s %12s %12s\n", level, Amount(next).c_str(), Amount(next - prod).c_str(),
                Amount(gold).c_str(), Amount(solar).c_str(), Duration(gold.ToApproxDouble() / gain).c_str());
    prod = next;
    prevGold = gold;
    prevSolar = solar;
  }
  std::printf("\n-- Village build prices (count = villages built + 1; payback against a level-1 village) --\n");
  // Build prices depend on how many villages stand, not on which one is built. Each is set against
  // the income of a level-1 village, which is what the new village brings at first.
  Ulimf first = Functions::VillageGoldProduction(1);
  for (int count = 1; count <= 10; ++count) {
    Ulimf p = Functions::VillageBuildGoldPrice(count);
    std::printf("%5d %14s %12s\n", count, Amount(p).c_str(),
                count == 1 ? "free" : Duration(p.ToApproxDouble() / first.ToApproxDouble()).c_str());
  }
}

// Two tables: the build price of each building, then the solar price of each upgrade. Both measure
// the gain with the pyramid at the level that opens the building, so a player who buys later sees
// a shorter time than the one printed as long as solar production grows with the pyramid.
void SpecialSection(const EgyptState& s) {
  std::printf("\n== Special buildings (solar gained measured at the pyramid level that opens them) ==\n");
  std::printf("%-12s %6s %12s %12s %8s %10s\n", "building", "opens", "gold", "solar", "x", "payback");
  Ulimf prevGold, prevSolar;
  for (int b = 0; b < 11; ++b) {
    auto type = static_cast<SB>(b);
    Ulimf gold = Functions::GetSpecialBuildingGoldPrice(type), solar = Functions::GetSpecialBuildingSolarPrice(type);
    double base = Functions::SolarPowerProduction(kOpensAt[b]).ToApproxDouble();
    // The first building turns the empty multiplier 1 into its own; later ones add theirs.
    double gained = IsTap(b) ? base * Functions::GetSpecialBuidlingSolarBuff(1) : 0;
    std::printf("%-12s %6d %12s %12s %8s %10s\n", kBuildingNames[b], kOpensAt[b] + 1, Amount(gold).c_str(),
                Amount(solar).c_str(),
                IsTap(b) ? EgyptUpgradeController::FloatText(Functions::GetSpecialBuidlingSolarBuff(1)).c_str() : "-",
                IsTap(b) ? Duration(solar.ToApproxDouble() / gained).c_str() : "-");
    // The comparison starts at the fourth building and takes the third as its first reference; an
    // equal price passes.
    if (b >= 3)
      Check(gold >= prevGold && solar >= prevSolar, std::string(kBuildingNames[b]) + " is cheaper than the one before");
    prevGold = gold;
    prevSolar = solar;
  }
  std::printf("\n-- Upgrades: solar price to each level (payback of a non-Hotel building) --\n");
  std::printf("%5s %8s", "level", "x");
  for (int b = 0; b < 11; ++b) std::printf(" %11.11s", kBuildingNames[b]);
  std::printf("\n");
  for (int level = 2; level <= s.lv_building_max(); ++level) {
    float buff = Functions::GetSpecialBuidlingSolarBuff(level);
    std::printf("%5d %8s", level, EgyptUpgradeController::FloatText(buff).c_str());
    for (int b = 0; b < 11; ++b)
      std::printf(" %11s", Amount(Functions::SpecialBuildingUpgradeSolarPrice(static_cast<SB>(b), level)).c_str());
    std::printf("\n%5s %8s", "", "payback");
    // Buffs of different buildings are added together, so an upgrade is worth the difference
    // between two levels' buffs times the base production. From 1.5 to 2.0 at a base of 10 solar/s
    // that is 5 solar/s more. Tap rewards are left out of this payback.
    double dBuff = buff - Functions::GetSpecialBuidlingSolarBuff(level - 1);
    for (int b = 0; b < 11; ++b) {
      double gained = Functions::SolarPowerProduction(kOpensAt[b]).ToApproxDouble() * dBuff;
      double price = (Functions::SpecialBuildingUpgradeSolarPrice(static_cast<SB>(b), level)).ToApproxDouble();
      std::printf(" %11s", IsTap(b) ? Duration(price / gained).c_str() : "-");
    }
    std::printf("\n");
  }
  std::printf("Tap reward per building: level 1 %s, level %d %s\n", Amount(Functions::TapReward(1)).c_str(),
              s.lv_building_max(), Amount(Functions::TapReward(s.lv_building_max())).c_str());
}

// The level here is the number of the upgrade, one less than the pyramid level it leads to: pass 1
// prints row 2, with the price of upgrade 1 and the production at value 1. The row for level 1 is
// printed apart because it has a production, SolarPowerProduction(0), but no price.
void PyramidSection() {
  std::printf("\n== Pyramid ==\n");
  std::printf("%6s %14s %14s %10s %10s %16s\n", "level", "gold", "solar", "solar/s", "gain/s", "payback (x1)");
  std::printf("%6d %14s %14s %10s\n", 1, "", "", Functions::SolarPowerProduction(0).ToString().c_str());
  for (int level = 1; level <= 7; ++level) {
    Ulimf gold = Functions::GetPyramidUpgradeGoldPrice(level),
          solar = Functions::GetPyramidUpgradeSolarPowerPrice(level);
    Ulimf prod = Functions::SolarPowerProduction(level), gain = prod - Functions::SolarPowerProduction(level - 1);
    std::printf("%6d %14s %14s %10s %10s %16s\n", level + 1, gold.ToString().c_str(), solar.ToString().c_str(),
                prod.ToString().c_str(), gain.ToString().c_str(),
                Duration(solar.ToApproxDouble() / gain.ToApproxDouble()).c_str());
    // Unlike the village and building checks, these ask for a strict rise: two equal pyramid
    // prices in a row are reported. Upgrade 1 has nothing before it to compare with.
    if (level >= 2) {
      Check(gold > Functions::GetPyramidUpgradeGoldPrice(level - 1),
            "pyramid gold price falls at " + std::to_string(level + 1));
      Check(solar > Functions::GetPyramidUpgradeSolarPowerPrice(level - 1),
            "pyramid solar price falls at " + std::to_string(level + 1));
    }
  }
}

// Shows for how long an absence is paid at each Hotel level, the same figure that Player::Run uses
// to cap offline income.
void HotelSection(const EgyptState& s) {
  std::printf("\n== Hotel offline capacity ==\n");
  for (int level = 1; level <= s.lv_building_max(); ++level)
    std::printf("  level %2d  %s\n", level, Duration(Functions::GetDormantTime(level).TotalSeconds()).c_str());
}

// A regular player: a 45-minute first session, then four 15-minute sessions a day (08:00,
// 12:30, 18:00, 22:00), tapping about once a second while playing, collecting the offline
// reward plainly. It always works towards the next pyramid level (its required building
// first) and buys whatever pays for itself sooner than that target can be afforded.
struct Player {
  // Held by reference, so the table must outlive the player.
  const EgyptState& s;
  double taps;
  // Indexed by the level itself: villageGold[5] is the price of going from 4 to 5. Entries 0 and 1
  // of the two price tables stay 0, as no upgrade leads there, and villageProd[0] is 0 for an
  // unbuilt village.
  std::vector<double> villageProd, villageGold, villageSolar;  // by level
  std::vector<int> village = std::vector<int>(10, 0);          // 0 = not built
  std::vector<int> building = std::vector<int>(11, 0);
  std::vector<bool> villageOpen = std::vector<bool>(10, false), buildingOpen = std::vector<bool>(11, false);
  // The pyramid counts from 0 to 7 and is shown as level 1 to 8. houses is the number of villages
  // built plus one, the count that VillageBuildGoldPrice takes for the next village.
  int pyramid = 0, houses = 1;
  // The purse is kept in doubles: the simulation needs ratios and waiting times, not the exact
  // digits of Ulimf.
  double gold = 0, solar = 0;
  struct Event {
    double minute;
    std::string what;
  };
  // Holds pyramid upgrades and nothing else, in the order they were bought; the reports rely on
  // this when they take the first and the last entry.
  std::vector<Event> events;
  // Called after every minute of play (the quest chain claims what the minute met).
  std::function<void(Player&, double)> afterMinute;

  // The level tables are filled once because the price functions build on the previous level; Step
  // then looks up any level directly instead of repeating the chain for every offer.
  Player(const EgyptState& st, double tapsPerSecond) : s(st), taps(tapsPerSecond) {
    int max = s.lv_village_max();
    villageProd.assign(max + 2, 0);
    villageGold.assign(max + 2, 0);
    villageSolar.assign(max + 2, 0);
    Ulimf p = Functions::VillageGoldProduction(1), g = Functions::VillageUpgradeGoldPrice(2),
          so = Functions::VillageUpgradeSolarPrice(2);
    villageProd[1] = p.ToApproxDouble();
    for (int l = 2; l <= max; ++l) {
      p = Functions::VillageGoldProduction(l, p);
      if (l > 2) {
        g = Functions::VillageUpgradeGoldPrice(l, g);
        so = Functions::VillageUpgradeSolarPrice(l, so);
      }
      villageProd[l] = p.ToApproxDouble();
      villageGold[l] = g.ToApproxDouble();
      villageSolar[l] = so.ToApproxDouble();
    }
    // Value 0 of the pyramid opens villages 0 and 1 and buildings 0 and 1. Without this the player
    // would have nothing on offer but the required building.
    Open(0);
  }
  // Called once for each value the pyramid reaches. It adds to what is open and closes nothing, so
  // the values have to be passed one after another without a skip.
  void Open(int level) {
    for (int v : kVillagesAt[level]) villageOpen[v] = true;
    for (int b = 0; b < 11; ++b)
      if (kOpensAt[b] == level) buildingOpen[b] = true;
  }
  double GoldPerSecond() const {
    double g = 0;
    for (int v = 0; v < 10; ++v)
      if (village[v] > 0) g += villageProd[village[v]];
    return g;
  }
  // Adds up the buffs of the buildings and multiplies the pyramid's production by the sum; with no
  // buffs the factor is 1, not 0. Two buildings with buffs 2 and 3 give a factor of 5, not 6. Taps
  // are added afterwards, unmultiplied, and count just while playing. extraBuilding asks what the
  // income would be with that building one level higher, without changing the player.
  double SolarPerSecond(bool online, int extraBuilding = -1) const {
    double m = 0, tap = 0;
    for (int b = 0; b < 11; ++b) {
      int level = building[b] + (b == extraBuilding ? 1 : 0);
      if (level > 0 && IsTap(b)) {
        m += Functions::GetSpecialBuidlingSolarBuff(level);
        tap += Functions::TapReward(level).ToApproxDouble();
      }
    }
    return Functions::SolarPowerProduction(pyramid).ToApproxDouble() * (m == 0 ? 1 : m) + (online ? taps * tap : 0);
  }
  // A possible purchase. For kind 4 the index is the upgrade number and Buy does not read it; for
  // the other kinds it is the village or building to change.
  struct Offer {
    int kind;  // 0 village build, 1 village upgrade, 2 building build, 3 building upgrade, 4 pyramid
    int index;
    double gold, solar;
  };
  bool Afford(const Offer& o) const { return gold >= o.gold && solar >= o.solar; }
  // Does not test the price: Step calls Afford first, and without that the purse would go below
  // zero. A new village also raises houses, which moves the next village to its next price; a
  // pyramid upgrade opens what belongs to the new value before the next offer is looked at.
  void Buy(const Offer& o, double minute) {
    gold -= o.gold;
    solar -= o.solar;
    switch (o.kind) {
      case 0:
        village[o.index] = 1;
        ++houses;
        break;
      case 1: ++village[o.index]; break;
      case 2: building[o.index] = 1; break;
      case 3: ++building[o.index]; break;
      case 4:
        ++pyramid;
        Open(pyramid);
        events.push_back({minute, "pyramid level " + std::to_string(pyramid + 1)});
        break;
    }
  }
  // Seconds of absence that are paid. Without a Hotel this is 0, so time away earns nothing.
  double Hotel() const { return building[1] > 0 ? Functions::GetDormantTime(building[1]).TotalSeconds() : 0; }

  // Makes purchases until nothing is worth buying now. Each pass starts afresh, since a purchase
  // changes the incomes, the prices and perhaps the target. The limit of 1000 passes bounds the
  // purchases of one minute.
  void Step(double minute) {
    for (int guard = 0; guard < 1000; ++guard) {
      // The tiny floor keeps the divisions below defined before the first village stands, when
      // gold income is 0. The first village's price of 0 still gives a value of 0 and wins the
      // comparison.
      double G = std::max(GoldPerSecond(), 1e-9), S = std::max(SolarPerSecond(true), 1e-9);
      bool hasTarget = pyramid < 7;
      Offer target{};
      if (hasTarget) {
        target = {4, pyramid + 1, Functions::GetPyramidUpgradeGoldPrice(pyramid + 1).ToApproxDouble(),
                  Functions::GetPyramidUpgradeSolarPowerPrice(pyramid + 1).ToApproxDouble()};
        // A required building that is still missing takes the place of the pyramid as the target,
        // the first one in the list before the second. The pyramid itself becomes the target once
        // all of them are built.
        for (int b : kRequired[pyramid + 1])
          if (building[b] == 0) {
            auto t = static_cast<SB>(b);
            target = {2, b, Functions::GetSpecialBuildingGoldPrice(t).ToApproxDouble(),
                      Functions::GetSpecialBuildingSolarPrice(t).ToApproxDouble()};
            break;
          }
        if (Afford(target)) {
          Buy(target, minute);
          continue;
        }
      }
      // Seconds until both prices can be paid, so the slower currency decides. Short of 100 gold
      // at 10/s and 60 solar at 2/s, the wait is 30 s. With the pyramid finished the huge number
      // lets every offer count as soon enough.
      double wait = hasTarget ? std::max((target.gold - gold) / G, (target.solar - solar) / S) : 1e18;
      // Value: seconds of income spent per doubling of the income it adds.
      Offer best{};
      double bestValue = 1e300;
      auto consider = [&](const Offer& o, double value) {
        if (value < bestValue) {
          bestValue = value;
          best = o;
        }
      };
      for (int v = 0; v < 10; ++v) {
        if (village[v] == 0 && villageOpen[v]) {
          double price = Functions::VillageBuildGoldPrice(houses).ToApproxDouble();
          // A new village is judged by what it yields at level 10, or at the highest level if that
          // is lower, not by its small level-1 income. Otherwise upgrades of old villages would
          // look better than they are beside it.
          consider({0, v, price, 0}, (price / G) / (villageProd[std::min(10, s.lv_village_max())] / G));
        } else if (village[v] > 0 && village[v] < s.lv_village_max()) {
          int l = village[v] + 1;
          // Both prices are turned into seconds of income, then divided by the share by which gold
          // income grows. At 10 gold/s, an upgrade for 100 gold that adds 5 gold/s costs 10 s and
          // grows income by 0.5, so its value is 20; lower is better.
          double cost = villageGold[l] / G + villageSolar[l] / S;
          consider({1, v, villageGold[l], villageSolar[l]}, cost / ((villageProd[l] - villageProd[l - 1]) / G));
        }
      }
      for (int b = 0; b < 11; ++b) {
        auto t = static_cast<SB>(b);
        // The target building was already found too dear in this pass, and its price is what the
        // other offers are measured against, so it does not compete with them.
        if (hasTarget && target.kind == 2 && target.index == b) continue;
        Offer o{};
        if (building[b] == 0 && buildingOpen[b])
          o = {2, b, Functions::GetSpecialBuildingGoldPrice(t).ToApproxDouble(),
               Functions::GetSpecialBuildingSolarPrice(t).ToApproxDouble()};
        else if (building[b] > 0 && building[b] < s.lv_building_max())
          o = {3, b, 0, Functions::SpecialBuildingUpgradeSolarPrice(t, building[b] + 1).ToApproxDouble()};
        else
          continue;
        double cost = o.gold / G + o.solar / S;
        if (!IsTap(b)) {
          consider(o, cost * 4);  // the Hotel pays through the nights it covers
        } else {
          // The gain is the difference between two full incomes, so it includes the tap reward and
          // the special case of the first buff. The floor in the next line turns a gain of nothing
          // into a very high value rather than a division by zero.
          double gained = SolarPerSecond(true, b) - SolarPerSecond(true);
          consider(o, cost / std::max(gained / S, 1e-12));
        }
      }
      // Stops when there is no offer, when the best one pays back later than the target can be
      // reached, or when it cannot be paid yet. In the last case the player saves: a worse offer
      // that is affordable is not bought instead.
      if (bestValue == 1e300 || bestValue > wait || !Afford(best)) return;
      Buy(best, minute);
    }
  }

  // Plays day by day and ends early once the pyramid is at 7. Times are minutes since midnight of
  // day 0, while Step and afterMinute get minutes since the first session began at 08:00, nights
  // included. The day shown in the reports therefore changes at 08:00, not at midnight.
  void Run(int days) {
    auto sessionsOf = [](int day) {
      std::vector<std::pair<int, int>> s = {{8 * 60, 15}, {12 * 60 + 30, 15}, {18 * 60, 15}, {22 * 60, 15}};
      if (day == 0) s[0].second = 45;
      return s;
    };
    // Negative until the first session has ended, so the hours before the game was first opened
    // are not paid.
    double lastOnline = -1;
    for (int day = 0; day < days && pyramid < 7; ++day) {
      for (auto [start, length] : sessionsOf(day)) {
        double begin = day * 1440.0 + start;
        if (lastOnline >= 0) {
          // From 08:45 to 12:30 on the first day are 225 minutes, or 13500 s; a Hotel that covers
          // 7200 s pays for 7200. The incomes are those at the end of the last session, and solar
          // comes without taps.
          double away = std::min((begin - lastOnline) * 60.0, Hotel());
          gold += GoldPerSecond() * away;
          solar += SolarPerSecond(false) * away;
        }
        for (int m = 0; m < length && pyramid < 7; ++m) {
          // A minute's income is credited before the purchases, so what is bought now starts to
          // earn in the next minute. Quest rewards come after Step and can likewise be spent a
          // minute later at the earliest.
          gold += GoldPerSecond() * 60;
          solar += SolarPerSecond(true) * 60;
          Step(begin + m - 8 * 60);
          if (afterMinute) afterMinute(*this, begin + m - 8 * 60);
        }
        lastOnline = begin + length;
        if (pyramid >= 7) break;
      }
    }
  }
};

// --- the quest chain ---

struct Quest {
  // count is the level asked for, and sub is the number of the village or building, starting at 1.
  // A reward is a fixed gold and solar amount plus, when kind is "gold" or "solar", that many
  // minutes of the player's current income. next holds positions in the quest list.
  std::string type;
  int count = 0, sub = 0, gem = 0, minutes = 0;
  double gold = 0, solar = 0;
  std::string kind;
  std::vector<int> next;
};

// A field may be an element, whose text is its first text child, or a bare text or comment node,
// whose own value is taken.
std::string TextAt(const pugi::xml_node& n) { return n.type() == pugi::node_element ? n.child_value() : n.value(); }

// A unit of "0" means a plain number without a unit. Text that is no number gives -1, which the
// structure check reports, as it asks for amounts of at least 0.
double AmountOf(const std::string& amount, const std::string& unit) {
  if (amount == "0" && unit == "0") return 0;
  std::optional<Decimal> d = Decimal::TryParse(amount);
  if (!d) return -1;
  return (unit == "0" ? Ulimf(*d) : Ulimf(unit, *d)).ToApproxDouble();
}

// The chain quests in id order (daily records take no id), read by position as the game reads them.
bool LoadQuests(const std::string& file, std::vector<Quest>& out, int& daily, std::string& error) {
  pugi::xml_document doc;
  // The declaration and comments are kept as nodes because fields are found by position. With the
  // default flags alone pugixml would drop them, and every position after them would shift.
  if (!doc.load_file(file.c_str(), pugi::parse_default | pugi::parse_declaration | pugi::parse_comments)) {
    error = file + ": not readable XML";
    return false;
  }
  std::vector<pugi::xml_node> top(doc.children().begin(), doc.children().end());
  if (top.size() < 2) {
    error = file + ": no quest list after the declaration";
    return false;
  }
  int at = 0;
  for (pugi::xml_node r : top[1].children()) {
    std::vector<pugi::xml_node> c(r.children().begin(), r.children().end());
    if (c.size() < 8) {
      error = file + ": record " + std::to_string(at) + " is short";
      return false;
    }
    std::vector<pugi::xml_node> w(c[3].children().begin(), c[3].children().end());
    if (w.size() < 7) {
      error = file + ": record " + std::to_string(at) + " has a short reward";
      return false;
    }
    // Counted after both length checks, so an error names the record's place in the file from 0.
    // Daily records count here too, which is why this number can differ from a quest's id.
    ++at;
    Quest q;
    q.type = TextAt(c[6]);
    // Leaving before the push keeps daily quests out of the list, so the position in the list
    // stays equal to the id that follow-ups use.
    if (q.type.rfind("Daily_", 0) == 0) {
      ++daily;
      continue;
    }
    q.count = std::atoi(TextAt(c[4]).c_str());
    q.sub = std::atoi(TextAt(c[5]).c_str());
    q.gold = AmountOf(TextAt(w[0]), TextAt(w[1]));
    q.solar = AmountOf(TextAt(w[2]), TextAt(w[3]));
    q.gem = std::atoi(TextAt(w[4]).c_str());
    q.kind = TextAt(w[6]);
    q.minutes = std::atoi(TextAt(w[5]).c_str());
    std::string next = TextAt(c[7]);
    // "-1" stands for no follow-up. Otherwise the text is cut at commas: "3,4" gives 3 from
    // position 0, then 4 from position 2, and ends when the position passes the length.
    if (next != "-1")
      for (size_t p = 0; p <= next.size();) {
        size_t e = next.find(',', p);
        if (e == std::string::npos) e = next.size();
        q.next.push_back(std::atoi(next.substr(p, e - p).c_str()));
        p = e + 1;
      }
    out.push_back(q);
  }
  return true;
}

// A target outside the world (reported by the structure check) counts as never met.
bool InWorld(const Quest& q) {
  const bool village = q.type.rfind("Village", 0) == 0, building = q.type.rfind("SpecialBuilding", 0) == 0;
  return village ? q.sub >= 1 && q.sub <= 10 : building ? q.sub >= 1 && q.sub <= 11 : q.type == "Pyramid_Upgrade";
}

// What is still to pay for a quest's target from the player's state (gold, solar).
std::pair<double, double> StepCost(const Player& p, const Quest& q) {
  double g = 0, s = 0;
  if (!InWorld(q)) return {0, 0};
  const int t = q.sub - 1;
  if (q.type == "Village_Build" || q.type == "Village_Add_Level") {
    int level = p.village[t];
    if (level == 0) {
      g += Functions::VillageBuildGoldPrice(p.houses).ToApproxDouble();
      level = 1;
    }
    if (q.type == "Village_Add_Level")
      for (int l = level + 1; l <= q.count && l < static_cast<int>(p.villageGold.size()); ++l) {
        g += p.villageGold[l];
        s += p.villageSolar[l];
      }
  } else if (q.type == "SpecialBuilding_Build" || q.type == "SpecialBuilding_Upgrade") {
    const auto type = static_cast<SB>(t);
    int level = p.building[t];
    if (level == 0) {
      g += Functions::GetSpecialBuildingGoldPrice(type).ToApproxDouble();
      s += Functions::GetSpecialBuildingSolarPrice(type).ToApproxDouble();
      level = 1;
    }
    if (q.type == "SpecialBuilding_Upgrade")
      for (int l = level + 1; l <= q.count; ++l)
        s += Functions::SpecialBuildingUpgradeSolarPrice(type, l).ToApproxDouble();
  } else if (q.type == "Pyramid_Upgrade") {
    // count is the shown level, p.pyramid the value from 0. To reach level 3 from value 0 the loop
    // takes upgrades 1 and 2.
    for (int l = p.pyramid + 1; l <= q.count - 1; ++l) {
      g += Functions::GetPyramidUpgradeGoldPrice(l).ToApproxDouble();
      s += Functions::GetPyramidUpgradeSolarPowerPrice(l).ToApproxDouble();
    }
  }
  return {g, s};
}

// Looks at the state alone, so a target reached before its quest opened counts at once. Pyramid
// quests compare with count - 1 because the value starts at 0: level 2 is met at value 1.
bool Met(const Player& p, const Quest& q) {
  if (!InWorld(q)) return false;
  const int t = q.sub - 1;
  if (q.type == "Village_Build") return p.village[t] > 0;
  if (q.type == "Village_Add_Level") return p.village[t] >= q.count;
  if (q.type == "SpecialBuilding_Build") return p.building[t] > 0;
  if (q.type == "SpecialBuilding_Upgrade") return p.building[t] >= q.count;
  return p.pyramid >= q.count - 1;
}

void QuestSection(const EgyptState& s, const std::string& dataDir, double taps) {
  std::printf("\n== Quest chain ==\n");
  const std::string file = dataDir + "/Data/sandreach_quest0.xml";
  std::vector<Quest> quests;
  int daily = 0;
  std::string error;
  // A file that cannot be read counts as a failed check, so the run ends with status 3 and not
  // with the status for a bad balance table.
  if (!LoadQuests(file, quests, daily, error)) {
    Check(false, error);
    return;
  }
  const int n = static_cast<int>(quests.size());
  std::printf("%d chain quests, %d daily quests\n", n, daily);
  // Structure: every follow-up in the table, every quest reachable from quest 0, every target real.
  std::set<int> seen{0};
  std::vector<int> todo{0};
  // Follows the next links from quest 0. A quest goes on the list just the first time it is seen,
  // so the walk ends even if the links form a circle, and a follow-up outside the table is
  // reported but not visited.
  while (!todo.empty()) {
    const int id = todo.back();
    todo.pop_back();
    for (int f : quests[static_cast<size_t>(id)].next) {
      Check(f >= 0 && f < n,
            "quest " + std::to_string(id) + " names follow-up " + std::to_string(f) + ", not in the table");
      if (f >= 0 && f < n && seen.insert(f).second) todo.push_back(f);
    }
  }
  for (int id = 0; id < n; ++id) {
    const Quest& q = quests[static_cast<size_t>(id)];
    const std::string name = "quest " + std::to_string(id) + " (" + q.type + ")";
    Check(seen.count(id) > 0, name + " is never opened");
    const bool village = q.type.rfind("Village", 0) == 0, building = q.type.rfind("SpecialBuilding", 0) == 0;
    if (village) Check(q.sub >= 1 && q.sub <= 10, name + " names no village");
    if (building) Check(q.sub >= 1 && q.sub <= 11, name + " names no special building");
    if (q.type == "Village_Add_Level")
      Check(q.count > 1 && q.count <= s.lv_village_max(), name + ": level out of range");
    if (q.type == "SpecialBuilding_Upgrade")
      Check(q.count > 1 && q.count <= s.lv_building_max(), name + ": level out of range");
    if (q.type == "Pyramid_Upgrade") Check(q.count >= 2 && q.count <= 8, name + ": pyramid level out of range");
    Check(village || building || q.type == "Pyramid_Upgrade", name + ": unknown type");
    Check(q.gold >= 0 && q.solar >= 0, name + ": a reward amount is not a number");
  }
  // The count is tested first, as quests[8] does not exist in a shorter list; the tutorial
  // estimate below has the same guard.
  Check(n > 8 && quests[8].type == "SpecialBuilding_Build" && quests[8].sub == 1,
        "quest 8 must be the pigeon house's build (the tutorial waits for it)");

  // The tutorial: Abydos free, Luxor, the pigeon house, the pyramid's level 2, paying quests 0, 1
  // and 8 on the way (Luxor pays nothing until the tutorial is over).
  if (n > 8) {
    double gold = 0, solar = 0, t = 0, goldRate = Functions::VillageGoldProduction(1).ToApproxDouble();
    double solarRate = Functions::SolarPowerProduction(0).ToApproxDouble();
    // Lets whole seconds pass until both amounts are there, then pays them; what is left over
    // stays. For 25 gold at 10/s it waits 3 s and keeps 5. Gold comes from one level-1 village
    // throughout, and taps are not counted.
    auto until = [&](double g, double so, double rateS) {
      while (gold < g || solar < so) {
        gold += goldRate;
        solar += rateS;
        t += 1;
      }
      gold -= g;
      solar -= so;
    };
    t += 15;  // the texts and the first build
    gold += quests[0].gold;
    solar += quests[0].solar;
    until(Functions::VillageBuildGoldPrice(2).ToApproxDouble(), 0, solarRate);
    t += 10;
    until(Functions::GetSpecialBuildingGoldPrice(SB::PigeonHouse).ToApproxDouble(),
          Functions::GetSpecialBuildingSolarPrice(SB::PigeonHouse).ToApproxDouble(), solarRate);
    // Added after the pigeon house is paid, so these two rewards can shorten the wait for the
    // pyramid but not the one for the pigeon house.
    gold += quests[1].gold + quests[8].gold;
    solar += quests[1].solar + quests[8].solar;
    t += 15;
    // From here on the pigeon house's level-1 buff multiplies solar production, as in
    // Player::SolarPerSecond with a single building.
    until(Functions::GetPyramidUpgradeGoldPrice(1).ToApproxDouble(),
          Functions::GetPyramidUpgradeSolarPowerPrice(1).ToApproxDouble(),
          solarRate * Functions::GetSpecialBuidlingSolarBuff(1));
    t += 15;  // the end's waits and last text
    std::printf("Tutorial: about %s for a player who taps only what the pointer asks.\n", Duration(t).c_str());
  }

  // The same regular player as the play-through, claiming every cleared quest once a minute.
  Player p(s, taps);
  std::vector<int> open{0};
  int claimed = 0, gems = 0;
  // Claims every open quest that is met. Each claim changes the open list, so the scan starts
  // again from the front; a follow-up that is already met is thus claimed in the same minute. The
  // lambda holds the local lists by reference and must not outlive this function's run.
  p.afterMinute = [&](Player& pl, double minute) {
    for (bool again = true; again;) {
      again = false;
      for (size_t i = 0; i < open.size(); ++i) {
        const Quest& q = quests[static_cast<size_t>(open[i])];
        if (!Met(pl, q)) continue;
        // Incomes are read before the reward is added. Ten minutes of gold at 5 gold/s are worth
        // 3000; the solar rate includes the player's taps.
        const double g = pl.GoldPerSecond(), so = pl.SolarPerSecond(true);
        const double rg = q.gold + (q.kind == "gold" ? q.minutes * 60.0 * g : 0);
        const double rs = q.solar + (q.kind == "solar" ? q.minutes * 60.0 * so : 0);
        pl.gold += rg;
        pl.solar += rs;
        gems += q.gem;
        ++claimed;
        // Copied before the erase, because the slot then holds another quest or is gone. q stays
        // valid, since it refers to the quest table and not to the open list.
        const int id = open[i];
        open.erase(open.begin() + static_cast<std::ptrdiff_t>(i));
        for (int f : q.next) {
          if (f < 0 || f >= n || std::find(open.begin(), open.end(), f) != open.end()) continue;
          open.push_back(f);
          const Quest& next = quests[static_cast<size_t>(f)];
          if (Met(pl, next)) continue;
          auto [cg, cs] = StepCost(pl, next);
          // Fails only if the reward covers both prices of a follow-up by itself; the player's
          // savings do not count. A reward of 500 gold passes against a step of 400 gold and 50
          // solar, since the solar is still to be earned. Follow-ups that are already met were
          // skipped above.
          Check(!(rg >= cg && rs >= cs), "quest " + std::to_string(id) + "'s reward pays the whole of quest " +
                                             std::to_string(f) + " at minute " +
                                             std::to_string(static_cast<int>(minute)));
        }
        again = true;
        break;
      }
    }
  };
  p.Run(60);
  for (const auto& e : p.events)
    std::printf("  %-16s after %s (day %d) with the chain\n", e.what.c_str(), Duration(e.minute * 60).c_str(),
                static_cast<int>(e.minute / 1440) + 1);
  std::printf("  %d quests claimed (%d gems), %zu still open at the end\n", claimed, gems, open.size());
}

// Runs the same player without quests, so the difference from the times in the quest section is
// what the chain's rewards bring.
void PlaySection(const EgyptState& s, double taps) {
  std::printf("\n== Play-through of a regular player ==\n");
  std::printf(
      "Sessions: 45 min on the first morning, then 15 min at 08:00, 12:30, 18:00 and 22:00 (about 1 h a\n"
      "day); %.1f taps a second while playing; offline reward collected plainly; no animals, festival,\n"
      "ship, pigeons, quests, adverts or purchases (those all come on top).\n",
      taps);
  Player p(s, taps);
  p.Run(60);
  for (const auto& e : p.events) {
    double minutes = e.minute;
    std::printf("  %-16s after %s (day %d)\n", e.what.c_str(), Duration(minutes * 60).c_str(),
                static_cast<int>(minutes / 1440) + 1);
  }
  std::printf("  at the end: villages");
  for (int v : p.village) std::printf(" %d", v);
  std::printf(", buildings");
  for (int b : p.building) std::printf(" %d", b);
  std::printf("\n");
  // The first and last events are read only behind their tests: with no events the pyramid is
  // still below 7, so neither front() nor back() is reached. The 60 days in the text repeat the
  // argument of Run above and have to change with it.
  std::printf("\nHeadline: first pyramid upgrade after %s; last level after %s; Hotel capacity %s to %s.\n",
              p.events.empty() ? "never" : Duration(p.events.front().minute * 60).c_str(),
              p.pyramid < 7 ? "never (60 days)" : Duration(p.events.back().minute * 60).c_str(),
              Duration(Functions::GetDormantTime(1).TotalSeconds()).c_str(),
              Duration(Functions::GetDormantTime(s.lv_building_max()).TotalSeconds()).c_str());
}

void Usage(const char* self) {
  std::fprintf(
      stderr,
      "usage: %s [--data DIR] [--section all|village|special|pyramid|hotel|play|quests] [--taps N] [--levels N]\n",
      self);
}

// A finite number of at least `min` (a whole one when `whole`); anything else ends the run with status 2.
double NumberArg(const std::string& option, const std::string& text, double min, bool whole = false) {
  double v = 0;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  bool ok = ec == std::errc() && p == text.data() + text.size() && std::isfinite(v) && v >= min &&
            (!whole || (v == std::floor(v) && v <= 1e6));
  if (!ok) {
    std::fprintf(stderr, "%s needs %s of at least %g, not '%s'\n", option.c_str(),
                 whole ? "a whole number" : "a number", min, text.c_str());
    std::exit(2);
  }
  return v;
}

}  // namespace

// Exit status: 0 when all is well, 1 when the balance table cannot be read, 2 for wrong arguments,
// 3 when at least one check failed.
int main(int argc, char** argv) {
  std::string data = SANDREACH_DATA_DIR, section = "all";
  double taps = 1.0;
  int levels = 1000;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the word after the option and moves i past it, so the loop does not read the value as
    // an option of its own.
    auto next = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "%s needs a value\n", a.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--data")
      data = next();
    else if (a == "--section")
      section = next();
    else if (a == "--taps")
      taps = NumberArg(a, next(), 0.0);
    else if (a == "--levels")
      levels = static_cast<int>(NumberArg(a, next(), 1.0, true));
    else {
      Usage(argv[0]);
      return 2;
    }
  }
  const char* const sections[] = {"all", "village", "special", "pyramid", "hotel", "play", "quests"};
  // The name is checked before the table is loaded; an unknown one would otherwise match no
  // section and end as an empty report with status 0.
  if (std::find(std::begin(sections), std::end(sections), section) == std::end(sections)) {
    std::fprintf(stderr, "unknown section '%s'\n", section.c_str());
    Usage(argv[0]);
    return 2;
  }
  EgyptState table;
  std::string error;
  if (!table.Parsing(data, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  std::printf("Balance of %s/%s.xml\n", data.c_str(), std::string(EgyptState::ResourcePath).c_str());
  bool all = section == "all";
  if (all || section == "village") VillageSection(table, levels);
  if (all || section == "special") SpecialSection(table);
  if (all || section == "pyramid") PyramidSection();
  if (all || section == "hotel") HotelSection(table);
  if (all || section == "play") PlaySection(table, taps);
  if (all || section == "quests") QuestSection(table, data, taps);
  if (g_failures) {
    std::printf("\n%d check(s) failed: a price below the one before, or a fault of the quest chain.\n", g_failures);
    return 3;
  }
  return 0;
}
