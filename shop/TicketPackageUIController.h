#pragma once
// The advert-ticket package offer.
// Not built yet: the offer is never due.

#include "engine/SingletonBehaviour.h"

class TicketPackageUIController : public eng::SingletonBehaviour<TicketPackageUIController> {
 public:
  bool isAdsCount = false;
  bool isAllTicketConsume = false;
  void OpenUI(float /*delay*/) {}
};
