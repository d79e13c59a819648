/*
 * Returns the engine's process-wide state to its start values. Types that cannot be named here,
 * such as template instances, add a callback through OnResetStatics; ResetStatics runs those first
 * and then resets the known services and caches.
 */
#include "engine/StaticReset.h"

#include <vector>

#include "engine/AdvertService.h"
#include "engine/Clipboard.h"
#include "engine/CloudSlots.h"
#include "engine/Device.h"
#include "engine/GameServices.h"
#include "engine/LocalNotifications.h"
#include "engine/Log.h"
#include "engine/SceneRegistry.h"
#include "engine/Settings.h"
#include "engine/Store.h"
#include "engine/Time.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontAsset.h"
#include "engine/ui/UILayout.h"

namespace eng {

namespace {
// A function-local static exists from its first use, so registering works even during static
// initialisation.
std::vector<std::function<void()>>& Registered() {
  static std::vector<std::function<void()>> resets;
  return resets;
}
}  // namespace

void OnResetStatics(std::function<void()> reset) { Registered().push_back(std::move(reset)); }

// The list is kept, so one registration serves every later reset. A callback must not register
// another, as that could reallocate the vector being walked.
void ResetStatics() {
  for (const auto& reset : Registered()) reset();
  SetDevice(nullptr);
  SetSettings(nullptr);
  Settings::SavingChanged().Clear();
  SetLocalNotifications(nullptr);
  SetCloudSlots(nullptr);
  SetStore(nullptr);
  SetAdverts(nullptr);
  SetGameServices(nullptr);
  Clipboard::ResetForTests();
  SceneRegistry::Clear();
  Time::Reset();
  Canvas::ClearWorldCamera();
  Audio::Close();
  AudioClip::ClearCache();
  FontAsset::ClearCache();
  UILayout::SetTextKeyHook(nullptr);
  UILayout::SetButtonHook(nullptr);
  Log::ClearRecent();
}

}  // namespace eng
