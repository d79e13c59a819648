/*
 * Runs adverts on top of the platform's advert service and turns its events into one outcome per
 * rewarded request. Awake subscribes to the events and, once the service is initialized, loads one
 * advert of each kind. A rewarded request goes from ShowRewardBasedVideo to ShowRoutine, which
 * waits for a loaded advert and shows it; OnRewardedClosed or OnRewardedShowFailed then ends the
 * request and loads the next advert. The flags waiting_ and showing_ mark the two stages of a
 * request, and IsBusy reads both to keep requests from overlapping.
 */
#include "shop/AdvertManager.h"

#include <memory>

#include "engine/AdvertHouse.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Tweens.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "player/UserData.h"
#include "ui/AudioManager.h"

using eng::AdvertKind;

namespace {
// Owns the desktop service; eng::SetAdverts is given only the raw pointer.
std::unique_ptr<eng::AdvertHouse> g_house;
}  // namespace

// Must run before the manager is created, because Awake reads the registered service once and
// keeps it. Any mode other than "none" gives house adverts.
void AdvertManager::InstallDesktopService(const std::string& mode) {
  g_house = std::make_unique<eng::AdvertHouse>(
      mode == "none" ? eng::AdvertHouse::Fill::None : eng::AdvertHouse::Fill::House, kHouseLayout);
  eng::SetAdverts(g_house.get());
  eng::Log::Info(std::string("advert: ") + (mode == "none" ? "no fill (every advert fails)" : "house adverts"));
}

void AdvertManager::ResetStatics() {
  // Unregister before destroying, so the engine is not left with a dangling pointer; a service
  // that someone else registered stays in place.
  if (eng::GetAdverts() == g_house.get()) eng::SetAdverts(nullptr);
  g_house.reset();
}

AdvertManager* AdvertManager::GetSharedInstance() {
  if (!Instance) eng::GameObject::Create("AdvertManager")->AddComponent<AdvertManager>();
  return Instance;
}

void AdvertManager::Awake() {
  service_ = eng::GetAdverts();
  if (!service_) {
    eng::Log::Info("advert: no advert service on this platform");
    return;
  }
  Subscribe(*service_);
  service_->Initialize([this](const std::vector<eng::AdvertService::AdapterStatus>& adapters) {
    for (const auto& a : adapters) eng::Log::Info("advert adapter " + a.name + ": " + a.state + ", " + a.description);
    LoadRewardBasedVideo();
    LoadInterstitialAd();
  });
}

void AdvertManager::OnDestroy() {
  // Several handlers capture this, so the subscriptions must not outlive the manager.
  subs_.clear();
  reasonSubs_.clear();
}

void AdvertManager::Subscribe(eng::AdvertService& s) {
  auto& r = s.events(AdvertKind::Rewarded);
  subs_.push_back(r.loaded.Subscribe([] { eng::Log::Info("advert: rewarded advert loaded"); }));
  reasonSubs_.push_back(r.loadFailed.Subscribe([this](const std::string& why) {
    eng::Log::Info("advert: rewarded advert failed to load (" + why + "), again in " +
                   std::to_string(rewardBasedLoadDelay) + " s");
    eng::Tweens::DelayedCall(
        rewardBasedLoadDelay, [this] { LoadRewardBasedVideo(); }, true, gameObject());
    // The delay grows after it is used: the first retry comes after 0.1 s, the next after 5.1 s,
    // then 10.1 s. OnRewardedClosed sets it back to 0.
    rewardBasedLoadDelay += kRetryGrowth;
  }));
  reasonSubs_.push_back(r.showFailed.Subscribe([this](const std::string& why) { OnRewardedShowFailed(why); }));
  subs_.push_back(r.rewardEarned.Subscribe([this] { isRewarded = true; }));
  subs_.push_back(r.closed.Subscribe([this] { OnRewardedClosed(); }));

  auto& i = s.events(AdvertKind::Interstitial);
  subs_.push_back(i.loaded.Subscribe([] { eng::Log::Info("advert: interstitial advert loaded"); }));
  reasonSubs_.push_back(i.loadFailed.Subscribe([this](const std::string& why) {
    eng::Log::Info("advert: interstitial advert failed to load (" + why + ")");
    eng::Tweens::DelayedCall(
        interstitialAdLoadDelay, [this] { LoadInterstitialAd(); }, true, gameObject());
    interstitialAdLoadDelay += kRetryGrowth;
  }));
  reasonSubs_.push_back(
      i.showFailed.Subscribe([](const std::string& why) { eng::Log::Info("advert: interstitial not shown: " + why); }));
  subs_.push_back(i.opened.Subscribe([this] {
    eng::Tweens::DelayedCall(
        0.1f, [this] { SetOnOffSound(false); }, true, gameObject());
  }));
  subs_.push_back(i.closed.Subscribe([this] {
    interstitialAdLoadDelay = 0.0f;
    LoadInterstitialAd();
    SoundOnLater();
  }));
}

void AdvertManager::LoadRewardBasedVideo() {
  if (service_) service_->Load(AdvertKind::Rewarded);
}

void AdvertManager::LoadInterstitialAd() {
  if (service_) service_->Load(AdvertKind::Interstitial);
}

void AdvertManager::ShowInterstitialAd() {
  // An interstitial is optional: if none is loaded or an advert is already showing, the call does
  // nothing and nobody is told.
  if (service_ && !service_->IsShowing() && service_->IsLoaded(AdvertKind::Interstitial))
    service_->Show(AdvertKind::Interstitial);
}

// Asking the service as well makes a showing interstitial block rewarded requests too.
bool AdvertManager::IsBusy() const { return waiting_ || showing_ || (service_ && service_->IsShowing()); }

bool AdvertManager::ShowRewardBasedVideo(std::function<void()> onClosed, std::function<void(bool)> onCompleted,
                                         std::function<void()> onFailed) {
  if (IsBusy()) {
    // One advert at a time: a second request while one waits or shows is dropped whole.
    eng::Log::Info("advert: a request is already open; this one is dropped");
    // True means only that the request was accepted; its outcome arrives later through the
    // callbacks.
    return false;
  }
  isAdsShow = true;
  focusLost_ = false;
  waiting_ = true;
  showRoutine_ = StartCoroutine(ShowRoutine(std::move(onClosed), std::move(onCompleted), std::move(onFailed)));
  return true;
}

// The callbacks are taken by value because the coroutine outlives the call that started it.
eng::Routine AdvertManager::ShowRoutine(std::function<void()> onClosed, std::function<void(bool)> onCompleted,
                                        std::function<void()> onFailed) {
  float waited = 0.0f;
  // Polls in real time, so the wait also ends while game time is stopped: about fifty steps of 0.1
  // s make up the 5 s limit. An advert that is already loaded skips the loop, and without a
  // service the request waits the full time and then fails.
  while (!(service_ && service_->IsLoaded(AdvertKind::Rewarded)) && waited < kLoadWaitSeconds) {
    waited += kLoadWaitStep;
    co_await eng::WaitForSecondsRealtime(kLoadWaitStep);
  }
  waiting_ = false;
  showRoutine_ = {};
  if (service_ && service_->IsLoaded(AdvertKind::Rewarded)) {
    // The callbacks and showing_ are stored before Show, because OnRewardedShowFailed ignores a
    // failure that arrives while showing_ is false.
    onRewardVideoClosed = std::move(onClosed);
    onRewardVideoCompleted = std::move(onCompleted);
    onRewardVideoFailed = std::move(onFailed);
    showing_ = true;
    isRewarded = false;
    service_->Show(AdvertKind::Rewarded);
    SetOnOffSound(false);
  } else {
    eng::Log::Info("advert: no rewarded advert loaded within 5 s");
    isAdsShow = false;
    if (onFailed) onFailed();
  }
}

void AdvertManager::OnRewardedShowFailed(const std::string& why) {
  eng::Log::Info("advert: the rewarded advert failed to show: " + why);
  if (!showing_) return;
  // The loaded advert did not appear: the request ends as a failure (the overlay closes and the
  // player is told), and a new one is loaded.
  showing_ = false;
  isAdsShow = false;
  SetOnOffSound(true);
  onRewardVideoClosed = nullptr;
  onRewardVideoCompleted = nullptr;
  // Moved out and cleared before it runs, so the callback finds the manager idle and may open a
  // new request.
  auto failed = std::move(onRewardVideoFailed);
  onRewardVideoFailed = nullptr;
  LoadRewardBasedVideo();
  if (failed) failed();
}

void AdvertManager::SoundOnLater() {
  eng::Tweens::DelayedCall(
      0.1f, [this] { SetOnOffSound(true); }, true, gameObject());
}

void AdvertManager::OnRewardedClosed() {
  rewardBasedLoadDelay = 0.0f;
  SoundOnLater();
  // The reward event only sets a flag; the outcome is decided here. It is copied and cleared at
  // once so that it cannot carry over to the next advert.
  const bool rewarded = isRewarded;
  isRewarded = false;
  auto completed = std::move(onRewardVideoCompleted);
  auto closed = std::move(onRewardVideoClosed);
  onRewardVideoCompleted = nullptr;
  onRewardVideoClosed = nullptr;
  onRewardVideoFailed = nullptr;
  showing_ = false;
  // The app never left for this advert (a card of the game's own): nothing is waiting for the
  // return, so the flag goes now.
  if (!focusLost_) isAdsShow = false;
  LoadRewardBasedVideo();
  eng::Tweens::DelayedCall(
      0.0f,
      [completed, closed, rewarded] {
        // Exactly one side is chosen: a watched advert runs only completed, one closed early runs
        // only closed. The lambda holds its own copies, so a new request cannot replace them
        // first.
        if (rewarded) {
          if (completed) completed(true);
        } else if (closed) {
          closed();
        }
      },
      true, gameObject());
}

void AdvertManager::SetOnOffSound(bool isOn) {
  const float volume = isOn ? 1.0f : 0.0f;
  for (eng::AudioSource* source : AudioManager::bgmAudioSourceList) {
    source->volume = volume;
    source->Apply();
  }
  // When the player has muted sound effects the listener volume is left alone, so the end of an
  // advert does not switch them back on.
  if (!AudioManager::IsSfxMute()) eng::Audio::SetListenerVolume(volume);
}

void AdvertManager::OnApplicationFocus(bool hasFocus) {
  if (!hasFocus) {
    if (isAdsShow) focusLost_ = true;
    return;
  }
  if (!isAdsShow || IsBusy()) return;
  // Back from the advert: the time server's answer clears the flag; if the read fails it is
  // cleared anyway after a grace period, so it can never stick.
  eng::Tweens::DelayedCall(
      kFocusClearSeconds,
      [this] {
        // Checked again because another request may have started during the delay, and the flag
        // then belongs to that one.
        if (!IsBusy()) isAdsShow = false;
      },
      true, gameObject());
}

void AdvertManager::OnApplicationPause(bool paused) {
  // Leaving for an advert is not an exit (no exit time is written) but the record is saved all
  // the same.
  if (paused && isAdsShow && UserData::playerData) UserData::SaveData();
}
