#pragma once
// What every row of the building list shares: its name, level and production texts, the prices
// of its next step and the four state buttons, of which exactly one shows (build, upgrade,
// max level or lock).
#include <string>

#include "core/GameTypes.h"
#include "core/Ulimf.h"
#include "engine/Behaviour.h"

namespace eng {
class Button;
class GameObject;
class Text;
}  // namespace eng

class ListItemController : public eng::Behaviour {
 public:
  eng::Button* buildButton = nullptr;     // "BuildButton"
  eng::Button* maxLevelButton = nullptr;  // "MaxLevel"
  eng::Button* lockButton = nullptr;      // "Lock"
  eng::Button* upgradeButton = nullptr;   // "UpgradeButton"
  eng::Text* infoText = nullptr;
  eng::Text* productText = nullptr;
  eng::Text* levelText = nullptr;
  eng::Text* buildButtonText = nullptr;
  eng::Text* lockText = nullptr;
  eng::Text* nameText = nullptr;
  Ulimf goldPrice, solarPrice;

  virtual void OnBuild() = 0;
  // Opens the building's own window (and closes the list).
  virtual void OnMaxLevel() = 0;
  void OnLock();

  // Finds the row's parts and binds its buttons (once; the list calls it when it makes the row,
  // since a row of a hidden tab does not wake before it is first shown).
  void Wire();
  void Awake() override { Wire(); }

 protected:
  // The row's layout name, for the log when a part is missing.
  virtual const char* Layout() const = 0;
  // The parts only this kind of row has, and its upgrade button's binding.
  virtual void WireOwnParts() = 0;
  // The first part of laying a row out: the name and lock texts, the one button of the state,
  // the level text; the prices start at zero.
  void ShowState(const std::string& nameKey, int unlockLevel, Building_Direction d, int level, bool atMax);

 private:
  bool wired_ = false;
};
