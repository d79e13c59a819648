#pragma once
// The desktop build's advert service: no network, the "advert" is a full-screen card of the
// application's own, built from an interface layout (data, so the card says whatever the
// application wants). The card counts down, then offers its close button; closing it then
// completes the advert (the reward of a rewarded one is earned). Its skip button, there during
// the countdown, closes it early without the reward. With no fill (the command line's
// --ads none) every load fails, so the failure paths can be played.
//
// The layout's parts, by name: "Countdown/Text" (the seconds left), "CloseButton",
// "SkipButton", and "Pages": one child of it is shown per advert, taking turns.
#include <memory>
#include <string>

#include "engine/AdvertService.h"
#include "engine/Behaviour.h"

namespace eng {

class Button;
class GameObject;
class Text;

class AdvertHouse : public AdvertService {
 public:
  enum class Fill { House, None };
  enum class Outcome { None, Completed, Skipped, Failed };
  static constexpr float kCountdownSeconds = 5.0f;
  static constexpr const char* kNoFill = "no fill";

  AdvertHouse(Fill fill, std::string layout);
  ~AdvertHouse() override;

  void Initialize(std::function<void(const std::vector<AdapterStatus>&)> done) override;
  void Load(AdvertKind kind) override;
  bool IsLoaded(AdvertKind kind) const override { return loaded_[static_cast<int>(kind)]; }
  void Show(AdvertKind kind) override;
  bool IsShowing() const override { return card_ != nullptr; }

  Fill fill() const { return fill_; }
  // How the last shown advert ended (or why the last load failed).
  Outcome lastOutcome() const { return lastOutcome_; }
  // The card on screen (null when none), with its parts.
  GameObject* card() const;
  // The buttons' actions (also for tests): close once the countdown is over, skip before.
  void PressClose();
  void PressSkip();

  // The card's frame step (real time, so a paused game does not stop it).
  class Card : public Behaviour {
   public:
    AdvertHouse* owner = nullptr;
    AdvertKind kind = AdvertKind::Rewarded;
    float remaining = kCountdownSeconds;
    Text* countdown = nullptr;
    GameObject* closeButton = nullptr;
    GameObject* skipButton = nullptr;
    void Update() override;
    void OnDestroy() override;
  };

 private:
  void Finish(Outcome outcome);
  void Later(std::function<void()> work);
  Fill fill_;
  std::string layout_;
  bool loaded_[2] = {false, false};
  bool loading_[2] = {false, false};
  Card* card_ = nullptr;
  int page_ = 0;
  Outcome lastOutcome_ = Outcome::None;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace eng
