#pragma once
// The application-wide manager, alive for the whole run: loads the player record and the data
// tables once per launch and brings the process-wide services up.
#include <memory>
#include <string>

#include "engine/PersistentSingleton.h"
#include "engine/Routine.h"

class EgyptState;

class EgyptManager : public eng::PersistentSingleton<EgyptManager> {
 public:
  static constexpr const char* kBgmClips[3] = {"Sounds/bgm/bgm_main", "Sounds/bgm/bgm_festival", "Sounds/bgm/bgm_ship"};

  // The balance table of this run (EgyptState::Instance while it lives).
  EgyptState& Balance() { return *balance_; }
  // The quest table is loaded, or there is none to wait for (no QuestXml).
  static bool QuestTableLoaded();

  // Grants a package taken from the shop or its offers (once per completed store transaction),
  // lets the window showing play its effect, refreshes the shop and saves.
  static void PurchaseSuccess(const std::string& package);

  // Opens the store-review prompt after `delay` seconds.
  void ReviewRequestDelay(float delay);

  EgyptManager();
  ~EgyptManager() override;

  void Start() override;

 private:
  eng::Routine ReviewRequestAfter(float delay);

  std::unique_ptr<EgyptState> balance_;
};
