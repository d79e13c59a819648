#pragma once
// Small helpers the game's windows share: finding the parts of a layout (an error in the log
// names a missing one, so a renamed node shows at once), colours from the game's constants,
// showing, placing and localising texts, and the ticket-package offer a reward window opens as it
// closes.
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "core/Constants_.h"
#include "core/GameTypes.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shop/TicketPackageUIController.h"
#include "ui/LocalizationTextSetting.h"

namespace panel_parts {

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

inline glm::vec4 Colour(Rgba32 c) { return {c.R(), c.G(), c.B(), c.A()}; }
inline const glm::vec4 kWhite(1.0f);

inline void Paint(eng::Text* t, const glm::vec4& c) {
  if (t) t->color = c;
}
inline eng::GameObject* Obj(eng::Text* t) { return t ? t->gameObject() : nullptr; }
inline glm::vec2 Pos(eng::GameObject* g) { return g ? glm::vec2(g->transform().localPosition()) : glm::vec2(0.0f); }
inline void Place(eng::GameObject* g, glm::vec2 p) {
  if (g) g->transform().SetLocalPosition(glm::vec3(p, 0.0f));
}
inline void Show(eng::GameObject* g, bool on) {
  if (g && g->activeSelf() != on) g->SetActive(on);
}
// A component's object (a button, a text, a behaviour).
template <class C>
void Show(C* c, bool on) {
  Show(c ? c->gameObject() : nullptr, on);
}

// Sets a localised text's key and fills its "*" (and "@") when given.
inline void SetKey(eng::Text* text, const std::string& key, const std::string& star = {}, const std::string& at = {}) {
  if (!text) return;
  if (auto* loc = text->gameObject()->GetComponent<LocalizationTextSetting>()) {
    loc->ChangeKey(key);
    if (!star.empty()) loc->ReplaceLocalizationText(std::string("*"), star);
    if (!at.empty()) loc->ReplaceLocalizationText(std::string("@"), at);
  } else {
    text->SetText(key);
  }
}

// A building-list row's one button for its state: the lock, the build button, the upgrade
// (built, below the last level) or the max-level mark.
inline void ShowStateButton(eng::GameObject* lock, eng::GameObject* build, eng::GameObject* upgrade,
                            eng::GameObject* maxLevel, Building_Direction d, bool atMax) {
  Show(lock, d == Building_Direction::Lock);
  Show(build, d == Building_Direction::Buildable);
  Show(upgrade, d == Building_Direction::Build_Complete && !atMax);
  Show(maxLevel, atMax);
}

inline void SetText(eng::Text* text, const std::string& value) {
  if (text && text->text() != value) text->SetText(value);
}

// Changes an image's picture (under UI/Icons/) only when it differs: checked every frame.
inline void SetSprite(eng::Image* image, std::string_view name) {
  static constexpr std::string_view kFolder = "UI/Icons/";
  if (!image) return;
  const std::string& now = image->sprite;
  if (now.size() == kFolder.size() + name.size() && now.compare(kFolder.size(), std::string::npos, name) == 0) return;
  image->sprite = std::string(kFolder) + std::string(name);
}

// The picture of a special building ("UI/Icons/building_<n>_<name>").
inline std::string BuildingSprite(SpecialBuildingType type) {
  static constexpr const char* kNames[] = {"PigeonHouse", "Hotel", "TutankHamen", "Store",  "LuxorTemple", "AbuSimbel",
                                           "Bank",        "Eduf",  "Karnak",      "Sphinx", "Ra"};
  const int t = static_cast<int>(type);
  if (t < 0 || t >= static_cast<int>(SpecialBuildingType::Count)) return "UI/Icons/pyramid";
  return "UI/Icons/building_" + std::to_string(t) + "_" + kNames[t];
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

}  // namespace panel_parts
