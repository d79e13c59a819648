#include "ui/SaveProblemNotice.h"

#include "engine/Settings.h"
#include "engine/Time.h"
#include "player/UserData.h"
#include "ui/LocalizationParsingManager.h"
#include "ui/PopupUIController.h"

void SaveProblemNotice::Awake() {
  subscription_ = eng::Settings::SavingChanged().Subscribe([this](const eng::Settings& s) { OnSavingChanged(s); });
  // Opening the file may have found the problem before anyone listened.
  OnSavingChanged(eng::GetSettings());
}

void SaveProblemNotice::OnSavingChanged(const eng::Settings& settings) {
  const bool failing = !settings.SaveProblem().empty();
  if (failing && !failing_) {
    pendingMessage_ = true;
    untilRetry_ = kRetrySeconds;
  }
  if (!failing) pendingMessage_ = false;
  failing_ = failing;
}

void SaveProblemNotice::Update() {
  if (!failing_) return;
  if (pendingMessage_) {
    // The dialog needs the language table; until it is there the message waits.
    auto* texts = LocalizationParsingManager::instance();
    if (texts && texts->LocalizationText(kMessageKey)) {
      if (PopupUIController* popup = PopupUIController::Get()) {
        popup->SetOnUI_ChangeKey("", kMessageKey, "Button_confirm", nullptr);
        pendingMessage_ = false;
        ++shown_;
      }
    }
  }
  untilRetry_ -= eng::Time::unscaledDeltaTime;
  if (untilRetry_ > 0.0f) return;
  untilRetry_ = kRetrySeconds;
  // Nothing of the player's is written before the record is loaded.
  if (UserData::playerData)
    UserData::SaveData(false, false);
  else
    eng::GetSettings().Save();
}
