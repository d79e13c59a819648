#pragma once
// A regular player for the balance simulator: during a visit it acts a few times a second through
// the operations the game's buttons and map taps call, never by writing the record. It follows the
// tutorial's pointer, collects what waits (the guide's words, attendance, the offline reward, the
// Nile ship, pigeons, cleared quests), draws an animal when the gems allow, buys what pays back
// fastest and otherwise taps the map for gold.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/GameTypes.h"
#include "engine/Weak.h"

class PanelController;

class BalanceBot {
 public:
  // Something bought or collected, told as it happens (what, for how much).
  struct Deed {
    std::string kind;  // "village", "building", "pyramid", "gacha", "ship", "pigeon", ...
    std::string what;
    int level = 0;
    std::string price;
  };
  std::function<void(const Deed&)> onDeed;

  // One decision; called at the player's rate. Returns false when it only waited.
  bool Think();
  // Taps paid and actions taken by this bot (one visit).
  int64_t taps() const { return taps_; }
  int64_t actions() const { return actions_; }

 private:
  void Notice();
  bool Guide();
  bool Panels();
  bool Tutorial();
  bool Collect();
  bool Buy();
  bool Tap();
  void Tell(const char* kind, std::string what, int level, std::string price);

  int64_t taps_ = 0;
  int64_t actions_ = 0;
  // A panel the bot opened for a purchase: acted on at the next thought, then closed.
  enum class Intent { None, Village, Building, Pyramid, Gacha } intent_ = Intent::None;
  VillageType intentVillage_ = VillageType::None;
  SpecialBuildingType intentBuilding_ = SpecialBuildingType::None;
  int stuck_ = 0;
  int waited_ = 0;
  int64_t thoughts_ = 0;
  int64_t nextPigeonLook_ = 0;
  // Levels last seen (0: not built) and the last price shown for each thing bought.
  bool seen_ = false;
  std::array<int, static_cast<size_t>(VillageType::Count)> villages_{};
  std::array<int, static_cast<size_t>(SpecialBuildingType::Count)> buildings_{};
  int pyramid_ = 0;
  std::map<std::string, std::string> quote_;
  std::vector<eng::Weak<PanelController>> panels_;
  int64_t nextPanelList_ = 0;  // thoughts spent with a panel open that the bot has no rule for
};
