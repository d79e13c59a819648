#pragma once
// Tells the player, in the message dialog, when progress cannot be saved (a full disk, a
// read-only folder, a settings file another program keeps locked), and keeps trying to save
// the record every few seconds until it works again. Lives for the whole run.
#include "engine/Event.h"
#include "engine/PersistentSingleton.h"

namespace eng {
class Settings;
}

class SaveProblemNotice final : public eng::PersistentSingleton<SaveProblemNotice> {
 public:
  static constexpr const char* kMessageKey = "save_unavailable_info";
  // Seconds between two attempts to save while saving fails.
  static constexpr float kRetrySeconds = 10.0f;

  void Awake() override;
  void Update() override;

  bool SavingFails() const { return failing_; }
  // Times the message has been shown this run (once per stretch of failing saves).
  int TimesShown() const { return shown_; }

 private:
  void OnSavingChanged(const eng::Settings& settings);

  eng::Event<const eng::Settings&>::Subscription subscription_;
  bool failing_ = false;
  bool pendingMessage_ = false;
  float untilRetry_ = kRetrySeconds;
  int shown_ = 0;
};
