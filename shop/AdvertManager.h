#pragma once
// The rewarded- and interstitial-advert service. One for the whole run, created on first use.
// Not built yet: no advert is ever shown.
#include "engine/PersistentSingleton.h"

class AdvertManager : public eng::PersistentSingleton<AdvertManager> {
 public:
  static AdvertManager* GetSharedInstance();

  // An advert is on screen (the game is paused for it, not left); cleared when the time server
  // answers again.
  bool isAdsShow = false;

  // Whether an advert is on screen, without creating the service.
  static bool IsAdsShow() { return Instance && Instance->isAdsShow; }
};
