/*
 * Pays for a bonus with an advert ticket if the player holds one, and otherwise asks AdvertManager
 * for a rewarded video, keeping the loading overlay up until one of the three outcomes takes it
 * down.
 */
#include "shop/AdsController.h"

#include "engine/Log.h"
#include "game/LoadingUIController.h"
#include "player/UserData.h"
#include "shop/AdvertManager.h"
#include "shop/TicketPackageUIController.h"
#include "ui/PopupFunction.h"

namespace {

void Overlay(bool on) {
  if (LoadingUIController::Instance) LoadingUIController::Instance->SetOnOffUI(on);
}

}  // namespace

void AdsController::GetAds(std::function<void()> onTicket, std::function<void()> /*onEditor*/,
                           std::function<void()> onShowAds) {
  PlayerStat& p = UserData::GetPlayerData();
  if (p.adsTicketNum > 0) {
    // A ticket stands in for the advert: no advert, no overlay; the bonus routine saves.
    --p.adsTicketNum;
    TicketPackageUIController::CheckAllTicketConsume();
    if (onTicket) onTicket();
    return;
  }
  AdvertManager* ads = AdvertManager::GetSharedInstance();
  // This check must come before the overlay goes up: ShowRewardBasedVideo drops a request made
  // while busy without running any callback, so nothing from this call would lower the overlay
  // again.
  if (ads->IsBusy()) {
    eng::Log::Info("advert: already waiting for an advert; the second request is ignored");
    return;
  }
  Overlay(true);
  ads->ShowRewardBasedVideo([] { Overlay(false); },
                            [onShowAds](bool) {
                              if (onShowAds) onShowAds();
                              TicketPackageUIController::AddAdsCount();
                              Overlay(false);
                            },
                            [] {
                              PopupFunction::NoAds();
                              Overlay(false);
                            });
}
