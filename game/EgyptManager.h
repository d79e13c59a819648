#pragma once
// The application-wide manager, alive for the whole run: loads the player record and the data
// tables once per launch and brings the process-wide services up.
#include <functional>
#include <memory>

#include "engine/PersistentSingleton.h"
#include "engine/Routine.h"

class EgyptState;

class EgyptManager : public eng::PersistentSingleton<EgyptManager> {
 public:
  // Services of later layers started at launch; an empty slot does nothing.
  struct Hooks {
    std::function<void()> requestTrackingAuthorization;  // tracking consent; the answer is only logged
    std::function<void()> questXmlParsing;               // QuestXml.Parsing (sets its loaded flag)
    std::function<bool()> questXmlIsLoaded;              // QuestXml.isLoaded; empty: no quest table to wait for
    std::function<void()> gameServicesInitialized;       // GameServicesManager.Initialized
    std::function<void()> localPushInitialize;           // LocalPushManager.InitializePushNotification
    std::function<void()> createAdvertService;           // the rewarded-advert service
  };
  static Hooks hooks;

  static constexpr const char* kBgmClips[3] = {"Sounds/bgm/bgm_main", "Sounds/bgm/bgm_festival",
                                               "Sounds/bgm/bgm_ship"};

  // The balance table of this run (EgyptState::Instance while it lives).
  EgyptState& Balance() { return *balance_; }
  static bool QuestTableLoaded();

  // Opens the store-review prompt after `delay` seconds.
  void ReviewRequestDelay(float delay);

  EgyptManager();
  ~EgyptManager() override;

  void Start() override;

 private:
  eng::Routine ReviewRequestAfter(float delay);

  std::unique_ptr<EgyptState> balance_;
};
