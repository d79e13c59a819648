#pragma once
// The balance table: every tunable number of the economy, read once at launch from the stat
// XML ("Data/sandreach_stat0") and then only read. Keys keep the names they have in the file,
// because designers, quests and the rest of the code all talk about them by those names.
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameTypes.h"

namespace pugi {
class xml_document;
}

// Scalars of the table: (type, property, key in the file), in reading order within their
// stretch of the file. Lists are declared by hand below.
#define SANDREACH_STAT_SCALARS_1(X)                          \
  X(int, time_daily, "time_daily")                           \
  X(int, gold_product_default, "gold_product_default")       \
  X(float, gold_product_up, "gold_product_up")               \
  X(int, gold_product_mod, "gold_product_mod")               \
  X(float, gold_product_mgn, "gold_product_mgn")             \
  X(int, gold_efficiency_default, "gold_efficiency_default") \
  X(int, gold_efficiency_mod, "gold_efficiency_mod")         \
  X(float, gold_efficiency_per, "gold_efficiency_per")       \
  X(float, gold_efficiency_mgn, "gold_efficiency_mgn")       \
  X(int, pyramid_w, "piramid_w")                             \
  X(int, pannel_wd, "pannel_wd")                             \
  X(int, pannel_product, "pannel_product")                   \
  X(int, pannel_hour, "pannel_hour")                         \
  X(float, pannel_module, "pannel_module")
// pannel_mgn0..6
#define SANDREACH_STAT_SCALARS_2(X)                  \
  X(float, sun_reduce_per, "sun_reduce_per")         \
  X(int, sun_product_default, "sun_product_default") \
  X(int, sun_product_upgrade, "sun_product_upgrade") \
  X(int, lv_building_max, "lv_building_max")         \
  X(int, sun_mod_default, "sun_mod_default")         \
  X(float, sun_mod_up, "sun_mod_up")                 \
  X(int, lv_village_max, "lv_village_max")           \
  X(int, town_cost_default, "town_cost_default")     \
  X(int, town_gold_default, "town_gold_default")     \
  X(float, town_gold_up, "town_gold_up")             \
  X(int, town_gold_mod, "town_gold_mod")             \
  X(int, town_gold_mgn, "town_gold_mgn")             \
  X(int, town_sun_default, "town_sun_default")       \
  X(int, town_sun_mod, "town_sun_mod")               \
  X(int, town_sun_mgn, "town_sun_mgn")               \
  X(int, lv_village_change, "lv_village_change")
// building_cost0_b/building_cost1_b pairs, pyramid_cost_b, hotel_time_lv
#define SANDREACH_STAT_SCALARS_3(X)            \
  X(int, opet_time, "opet_time")               \
  X(int, opet_mgn, "opet_mgn")                 \
  X(float, nile_per_gold, "nile_per_gold")     \
  X(float, nile_per_sun, "nile_per_sun")       \
  X(int, nile_amount_gold, "nile_amount_gold") \
  X(int, nile_amount_sun, "nile_amount_sun")   \
  X(int, nile_reward_time, "nile_reward_time") \
  X(int, tap_default, "tap_default")           \
  X(int, tap_up, "tap_up")                     \
  X(int, autotap_time, "autotap_time")         \
  X(int, autotap_per, "autotap_per")           \
  X(float, animal_per_gold, "animal_per_gold") \
  X(float, animal_per_sun, "animal_per_sun")   \
  X(float, animal_per_gem, "animal_per_gem")   \
  X(int, lv_animal_max, "lv_animal_max")
// animal_exp_ and the six reward lists, level by level
#define SANDREACH_STAT_SCALARS_4(X)        \
  X(int, small_gem, "small_gem")           \
  X(int, normal_gem, "normal_gem")         \
  X(int, big_gem, "big_gem")               \
  X(int, small_time, "small_time")         \
  X(int, normal_time, "normal_time")       \
  X(int, big_time, "big_time")             \
  X(int, gem_freetime, "gem_freetime")     \
  X(int, firstbuy_multi, "firstbuy_multi") \
  X(int, Premium_amount, "Premium_amount") \
  X(int, Premium_paid, "Premium_paid")     \
  X(int, Premium_day, "Premium_day")       \
  X(int, Premium_daily, "premium_daily")   \
  X(int, gem0_amount, "gem0_amount")       \
  X(int, gem1_amount, "gem1_amount")       \
  X(int, gem2_amount, "gem2_amount")       \
  X(int, gem3_amount, "gem3_amount")       \
  X(int, gem4_amount, "gem4_amount")       \
  X(int, gem5_amount, "gem5_amount")       \
  X(int, gem_bonus0, "gem_bonus0")         \
  X(int, gem_bonus1, "gem_bonus1")         \
  X(int, gem_bonus2, "gem_bonus2")         \
  X(int, gem_bonus3, "gem_bonus3")         \
  X(int, gold0_hour, "gold0_hour")         \
  X(int, gold0_gemprice, "gold0_gemprice") \
  X(int, gold1_hour, "gold1_hour")         \
  X(int, gold1_gemprice, "gold1_gemprice") \
  X(int, gold2_hour, "gold2_hour")         \
  X(int, gold2_gemprice, "gold2_gemprice") \
  X(int, sun0_hour, "sun0_hour")           \
  X(int, sun0_gemprice, "sun0_gemprice")   \
  X(int, sun1_hour, "sun1_hour")           \
  X(int, sun1_gemprice, "sun1_gemprice")   \
  X(int, gacha_freetime, "gacha_freetime") \
  X(int, gacha_cost0, "gacha_cost0")
// gacha_per_animal, Skill_* lists
#define SANDREACH_STAT_SCALARS_5(X)                  \
  X(int, pigeon_gold, "pigeon_gold")                 \
  X(int, pigeon_gem, "pigeon_gem")                   \
  X(int, pigeon_mod_lv, "pigeon_mod_lv")             \
  X(int, pigeon_mod_per, "pigeon_mod_per")           \
  X(int, pigeon_amount_gold0, "pigeon_amount_gold0") \
  X(int, pigeon_amount_gold1, "pigeon_amount_gold1") \
  X(int, pigeon_amount_gold2, "pigeon_amount_gold2") \
  X(int, pigeon_per_gold0, "pigeon_per_gold0")       \
  X(int, pigeon_per_gold1, "pigeon_per_gold1")       \
  X(int, pigeon_per_gold2, "pigeon_per_gold2")       \
  X(int, pigeon_random_gold0, "pigeon_random_gold0") \
  X(int, pigeon_random_gold1, "pigeon_random_gold1") \
  X(int, pigeon_random_gold2, "pigeon_random_gold2") \
  X(int, pigeon_amount_gem0, "pigeon_amount_gem0")   \
  X(int, pigeon_amount_gem1, "pigeon_amount_gem1")   \
  X(int, pigeon_amount_gem2, "pigeon_amount_gem2")   \
  X(int, pigeon_per_gem0, "pigeon_per_gem0")         \
  X(int, pigeon_per_gem1, "pigeon_per_gem1")         \
  X(int, pigeon_per_gem2, "pigeon_per_gem2")         \
  X(int, pigeon_random_gem0, "pigeon_random_gem0")   \
  X(int, pigeon_random_gem1, "pigeon_random_gem1")   \
  X(int, pigeon_random_gem2, "pigeon_random_gem2")   \
  X(int, pigeon_time_gem0, "pigeon_time_gem0")       \
  X(int, pigeon_time_gem1, "pigeon_time_gem1")       \
  X(int, pigeon_time_gem2, "pigeon_time_gem2")       \
  X(int, ticket_buy_ads0, "ticket_buy_ads0")         \
  X(int, ticket_amount_ads0, "ticket_amount_ads0")   \
  X(int, ticket_amount_ads1, "ticket_amount_ads1")   \
  X(int, ticket_amount_ads2, "ticket_amount_ads2")
// attendance_type_/attendance_amount_ pairs

#define SANDREACH_STAT_ALL_SCALARS(X) \
  SANDREACH_STAT_SCALARS_1(X)         \
  SANDREACH_STAT_SCALARS_2(X) SANDREACH_STAT_SCALARS_3(X) SANDREACH_STAT_SCALARS_4(X) SANDREACH_STAT_SCALARS_5(X)

class EgyptState {
 public:
  // Resource path of the table inside the data folder; the file carries the ".xml" extension.
  static constexpr std::string_view ResourcePath = "Data/sandreach_stat0";
  // Fixed list lengths of the table.
  static constexpr int PyramidUpgradeCount = 7;    // pannel_mgn, pyramid_cost
  static constexpr int SpecialBuildingCount = 11;  // building_cost0_b, building_cost1_b
  static constexpr int AnimalCount = 8;            // gacha_per, Skill_animal
  static constexpr int AnimalExpMaxEntries = 9;    // animal_exp is never longer than this
  static constexpr int AttendanceDays = 5;

  // The process-wide table. The first EgyptState made becomes the instance; a later copy does
  // not replace it (it is a plain table, usable on its own, e.g. by tools). Destroying the
  // instance clears it, so a test builds a fresh one per case.
  static EgyptState* Instance;

  EgyptState();
  ~EgyptState();
  EgyptState(const EgyptState&) = delete;
  EgyptState& operator=(const EgyptState&) = delete;

  bool IsInstance() const { return Instance == this; }
  static void ResetInstance() { Instance = nullptr; }

  // Reads "<dataDir>/Data/sandreach_stat0.xml". On failure the table stays not loaded and
  // *error (when given) says which key on which line is at fault.
  bool Parsing(const std::filesystem::path& dataDir, std::string* error = nullptr);
  bool Initialized(const std::filesystem::path& dataDir, std::string* error = nullptr) {
    return Parsing(dataDir, error);
  }
  // Reads a table from XML text; sourceName only labels error messages.
  bool LoadFromText(std::string_view xml, std::string* error = nullptr,
                    std::string_view sourceName = "Data/sandreach_stat0.xml");

  bool isLoaded() const { return isLoaded_; }
  // Every key of the file with its raw text, extra keys included.
  const std::map<std::string, std::string>& xmlDic() const { return xmlDic_; }
  // Line of the file a key was read from (0 when unknown).
  int KeyLine(const std::string& key) const;

  // Called once the table has loaded (the title scene checks whether it may move on).
  std::function<void()> onLoaded;

#define SANDREACH_STAT_GETTER(type, name, key) \
  type name() const { return t_.name; }
  SANDREACH_STAT_ALL_SCALARS(SANDREACH_STAT_GETTER)
#undef SANDREACH_STAT_GETTER

  const std::vector<float>& pannel_mgn() const { return t_.pannel_mgn; }
  const std::vector<int>& building_goldCost() const { return t_.building_goldCost; }
  const std::vector<float>& building_sunCost() const { return t_.building_sunCost; }
  const std::vector<int>& pyramid_cost() const { return t_.pyramid_cost; }
  const std::vector<int>& hotel_time_lv() const { return t_.hotel_time_lv; }
  const std::vector<int>& animal_exp() const { return t_.animal_exp; }
  const std::vector<int>& small_gold() const { return t_.small_gold; }
  const std::vector<int>& small_sun() const { return t_.small_sun; }
  const std::vector<int>& normal_gold() const { return t_.normal_gold; }
  const std::vector<int>& normal_sun() const { return t_.normal_sun; }
  const std::vector<int>& big_gold() const { return t_.big_gold; }
  const std::vector<int>& big_sun() const { return t_.big_sun; }
  const std::vector<int>& gacha_per() const { return t_.gacha_per; }
  const std::map<AnimalType, std::vector<float>>& Skill_animal() const { return t_.Skill_animal; }
  // Skill of `type` at `level` (1-based); 0 when out of range.
  float AnimalSkill(AnimalType type, int level) const;
  const std::vector<RewardType>& attendance_type() const { return t_.attendance_type; }
  const std::vector<int>& attendance_amount() const { return t_.attendance_amount; }

 private:
  struct Table {
#define SANDREACH_STAT_FIELD(type, name, key) type name{};
    SANDREACH_STAT_ALL_SCALARS(SANDREACH_STAT_FIELD)
#undef SANDREACH_STAT_FIELD
    std::vector<float> pannel_mgn;
    std::vector<int> building_goldCost;
    std::vector<float> building_sunCost;
    std::vector<int> pyramid_cost;
    std::vector<int> hotel_time_lv;
    std::vector<int> animal_exp;
    std::vector<int> small_gold, small_sun, normal_gold, normal_sun, big_gold, big_sun;
    std::vector<int> gacha_per;
    std::map<AnimalType, std::vector<float>> Skill_animal;
    std::vector<RewardType> attendance_type;
    std::vector<int> attendance_amount;
  };
  class Reader;

  // Fills xmlDic from the parsed document (the table is the second top-level node), then
  // turns it into the typed values.
  bool DataParsing(const pugi::xml_document& doc, std::string_view text, std::string* error);
  bool ConstantsSetting(std::string* error);
  // Rules the formulas rely on (divisors, list lengths) that plain parsing cannot see.
  bool CheckConstraints(std::string* error) const;
  void Clear();

  bool isLoaded_ = false;
  std::string sourceName_;
  std::map<std::string, std::string> xmlDic_;
  std::map<std::string, int> keyLine_;
  Table t_;
};
