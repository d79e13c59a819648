#include "shop/AdsController.h"

#include "engine/Log.h"

// No advert service yet: every request is refused and nothing is paid.
void AdsController::GetAds(std::function<void()>, std::function<void()>, std::function<void()>) {
  eng::Log::Warning("no advert available");
}
