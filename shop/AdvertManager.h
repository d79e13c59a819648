#pragma once
// The rewarded- and interstitial-advert service. One for the whole run, created on first use. It
// drives the platform's advert service (eng::GetAdverts()): preloads one advert of each kind,
// retries failed loads with growing delays, waits up to 5 s for a rewarded advert to load when
// one is asked for, and mutes the game's sound while an advert plays.
#include <functional>
#include <string>
#include <vector>

#include "engine/AdvertService.h"
#include "engine/Event.h"
#include "engine/PersistentSingleton.h"
#include "engine/Routine.h"

class AdvertManager : public eng::PersistentSingleton<AdvertManager> {
 public:
  static AdvertManager* GetSharedInstance();
  // Installs the desktop's house adverts for the command line's --ads ("house" or "none").
  static void InstallDesktopService(const std::string& mode);
  static void ResetStatics();
  // The layout of the house advert's card.
  static constexpr const char* kHouseLayout = "HouseAdvert";

  // How long a request waits for a rewarded advert to load, and its step.
  static constexpr float kLoadWaitSeconds = 5.0f;
  static constexpr float kLoadWaitStep = 0.1f;
  // Added to a kind's retry delay after each failed load.
  static constexpr float kRetryGrowth = 5.0f;
  // After the app is back in focus the time server is given this long to answer before the
  // "advert showing" flag is cleared anyway (a failed time read must not keep it).
  static constexpr float kFocusClearSeconds = 10.0f;

  float interstitialAdLoadDelay = 0.1f;
  float rewardBasedLoadDelay = 0.1f;
  std::function<void()> onRewardVideoClosed;
  std::function<void(bool)> onRewardVideoCompleted;
  // What a loaded advert that then fails to show runs (the request's failure outcome).
  std::function<void()> onRewardVideoFailed;
  bool isRewarded = false;
  // An advert is on screen (the game is paused for it, not left); cleared when the time server
  // answers again.
  bool isAdsShow = false;
  // Advert unit identifiers (the desktop service has a single unit and ignores them).
  std::string rewardId = "rewarded-main";
  std::string interstitialId = "interstitial-main";

  // Whether an advert is on screen, without creating the service.
  static bool IsAdsShow() { return Instance && Instance->isAdsShow; }

  // Asks for a rewarded advert. Refused (returns false, nothing runs) while another request is
  // waiting for its advert or one is showing.
  bool ShowRewardBasedVideo(std::function<void()> onClosed, std::function<void(bool)> onCompleted,
                            std::function<void()> onFailed);
  void ShowInterstitialAd();
  void LoadRewardBasedVideo();
  void LoadInterstitialAd();
  void SetOnOffSound(bool isOn);
  // A request is waiting for its advert, or an advert is showing.
  bool IsBusy() const;

  void Awake() override;
  void OnApplicationFocus(bool hasFocus) override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

 private:
  eng::Routine ShowRoutine(std::function<void()> onClosed, std::function<void(bool)> onCompleted,
                           std::function<void()> onFailed);
  void Subscribe(eng::AdvertService& service);
  void OnRewardedClosed();
  void OnRewardedShowFailed(const std::string& why);
  void SoundOnLater();
  eng::AdvertService* service_ = nullptr;
  eng::RoutineHandle showRoutine_;
  bool waiting_ = false;
  bool showing_ = false;
  bool focusLost_ = false;
  std::vector<eng::Event<>::Subscription> subs_;
  std::vector<eng::Event<const std::string&>::Subscription> reasonSubs_;
};
