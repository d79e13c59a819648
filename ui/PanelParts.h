#pragma once
// Small lookups the reward windows share: a named part of a layout (an error in the log when it
// is missing, so a renamed node shows at once), showing and hiding, localised keys with "*"
// filled in, and the ticket-package offer a window opens as it closes.
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Tweens.h"
#include "engine/ui/Text.h"
#include "shop/TicketPackageUIController.h"
#include "ui/LocalizationTextSetting.h"

namespace panelparts {

inline eng::GameObject* Part(eng::GameObject* root, const char* layout, const std::string& path) {
  eng::GameObject* g = root ? root->FindChild(path) : nullptr;
  if (!g) eng::Log::Error(std::string("the ") + layout + " layout has no " + path);
  return g;
}

template <class T>
T* At(eng::GameObject* root, const char* layout, const std::string& path) {
  eng::GameObject* g = Part(root, layout, path);
  return g ? g->GetComponent<T>() : nullptr;
}

inline void Show(eng::GameObject* g, bool on) {
  if (g) g->SetActive(on);
}

template <class C>
void Show(C* c, bool on) {
  if (c) c->gameObject()->SetActive(on);
}

// A localised text with a new key, "*" replaced by `star` when given.
inline void SetKey(eng::Text* text, const std::string& key, const std::string& star = {}) {
  if (!text) return;
  if (auto* loc = text->gameObject()->GetComponent<LocalizationTextSetting>()) {
    loc->ChangeKey(key);
    static const std::string kStar = "*";
    if (!star.empty()) loc->ReplaceLocalizationText(kStar, star);
  }
}

// A plain text (numbers, times); the localisation component lets go of it first.
inline void SetValue(eng::Text* text, const std::string& value) {
  if (!text) return;
  if (auto* loc = text->gameObject()->GetComponent<LocalizationTextSetting>()) loc->SetEnabled(false);
  if (text->text() != value) text->SetText(value);
}

// The advert-ticket offer, half a second after a reward window closed, when it is due.
inline void TicketPackageAfterClose() {
  TicketPackageUIController* offer = TicketPackageUIController::Instance;
  if (!offer || !(offer->isAdsCount || offer->isAllTicketConsume)) return;
  eng::Tweens::DelayedCall(0.5f, [] {
    if (TicketPackageUIController::Instance) TicketPackageUIController::Instance->OpenUI(0.0f);
  });
}

}  // namespace panelparts
