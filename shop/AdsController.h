#pragma once
// The one way a window asks for a rewarded advert: an advert ticket is spent when the player has
// one, otherwise an advert is shown and its reward paid when it was watched to the end.
#include <functional>

class AdsController {
 public:
  // onTicket runs when a ticket paid for the reward, onShowAds when a watched advert did;
  // onEditor is the development build's shortcut (never called in a release build). Each runs at
  // most once per call.
  static void GetAds(std::function<void()> onTicket, std::function<void()> onEditor, std::function<void()> onShowAds);
};
