/*
 * Builds the terms window, keeps it hidden until OpenUI, and collects two ticks before the caller
 * may go on. Each toggle flips its flag and check mark, then calls CheckAction, which stores the
 * acceptance, runs the callback given to OpenUI and closes once both flags are set. The scroll
 * contents are sized from the measured text, in OpenUI and again from Update when a text differs
 * from the copy last measured.
 */
#include "ui/TermsUIController.h"

#include <cmath>

#include <pugixml.hpp>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Settings.h"
#include "engine/Url.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FontAsset.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextRasterizer.h"
#include "engine/ui/UILayout.h"
#include "ui/AndroidBackButtonManager.h"
#include "ui/LocalizationParsingManager.h"

namespace {

// A missing object, or a null root, is logged with its path and gives null. The code that uses the
// results tests them, so an absent part disables just its own function.
template <class T>
T* At(eng::GameObject* root, const char* path) {
  eng::GameObject* g = root ? root->FindChild(path) : nullptr;
  if (!g) {
    eng::Log::Error(std::string("the Terms layout has no ") + path);
    return nullptr;
  }
  return g->GetComponent<T>();
}

// Also false when there is no localization manager, which leads to the English pages.
bool IsKorean() {
  auto* m = LocalizationParsingManager::instance();
  return m && m->currentLanguage() == LocalizationParsingManager::LanguageType::Korean;
}

}  // namespace

TermsUIController* TermsUIController::Create() {
  if (Instance && Instance->IsAlive()) return Instance;
  eng::GameObject* root = eng::UILayout::Build("Terms");
  if (!root) return nullptr;
  eng::GameObject* panel = root->FindChild("TermsUI");
  if (!panel) {
    eng::Log::Error("the Terms layout has no TermsUI");
    return nullptr;
  }
  panel->AddComponent<TermsUIController>();
  return Instance;
}

bool TermsUIController::OnEngineCreate() {
  // One living window at a time: a newcomer is refused, while a dead instance is replaced.
  if (Instance && Instance != this && Instance->IsAlive()) return false;
  Instance = this;
  return true;
}

void TermsUIController::OnDestroy() {
  if (backRegistered_)
    AndroidBackButtonManager::GetSharedInstance()->RemoveBackButtonEvent(
        BackButtonCallback::Of(this, &TermsUIController::BackButtonEvent));
  // A refused duplicate must not clear the pointer to the living window.
  if (Instance == this) Instance = nullptr;
}

// backRegistered_ stays true throughout, because the entry is on the stack again when this
// returns; CloseUI and OnDestroy rely on that to remove it.
void TermsUIController::BackButtonEvent() {
  // The press took this entry off the stack; put it back.
  AndroidBackButtonManager::GetSharedInstance()->SetBackButtonEvent(
      BackButtonCallback::Of(this, &TermsUIController::BackButtonEvent));
}

void TermsUIController::Awake() {
  PanelController::Awake();
  eng::GameObject* root = popupAnchor ? popupAnchor : gameObject();
  termsAgreeButton = At<eng::Button>(root, "TermsBox/TermsAgreeButton");
  privacyAgreeButton = At<eng::Button>(root, "PrivacyBox/PrivacyAgreeButton");
  termsOpenButton = At<eng::Button>(root, "TermsBox/TermsOpenButton");
  privacyOpenButton = At<eng::Button>(root, "PrivacyBox/PrivacyOpenButton");
  // root is never null here, since it falls back to this object. The check marks are looked up
  // without a log entry, and their users test for null.
  termsCheck = root->FindChild("TermsBox/TermsAgreeButton/Box/Check");
  privacyCheck = root->FindChild("PrivacyBox/PrivacyAgreeButton/Box/Check");
  termsScroll = At<eng::ScrollRect>(root, "TermsBox/TermsScroll");
  privacyScroll = At<eng::ScrollRect>(root, "PrivacyBox/PrivacyScroll");
  termsText_ = At<eng::Text>(root, "TermsBox/TermsScroll/Content/Text");
  privacyText_ = At<eng::Text>(root, "PrivacyBox/PrivacyScroll/Content/Text");

  // Set-up: no check marks, no scrolling until the window is open, closed.
  for (eng::GameObject* check : {termsCheck, privacyCheck})
    if (check) check->SetActive(false);
  for (eng::ScrollRect* s : {termsScroll, privacyScroll})
    if (s) s->vertical = false;
  if (termsAgreeButton) termsAgreeButton->onClick.AddListener([this] { ToggleTerms(); });
  if (privacyAgreeButton) privacyAgreeButton->onClick.AddListener([this] { TogglePrivacy(); });
  if (termsOpenButton) termsOpenButton->onClick.AddListener([this] { OpenTermsPage(); });
  if (privacyOpenButton) privacyOpenButton->onClick.AddListener([this] { OpenPrivacyPage(); });
  if (popupAnchor) popupAnchor->transform().SetLocalScale(glm::vec3(0.0f));
  if (canvasGroup) canvasGroup->SetAlpha(0.0f);
  gameObject()->SetActive(false);
}

void TermsUIController::OpenUI(std::function<void()> onAgree) {
  // Replaces the callback of an earlier opening; an empty one is allowed and is skipped in
  // CheckAction.
  onAgree_ = std::move(onAgree);
  eng::Log::Info("terms window open: waiting for the player to accept");
  SetOnPanel();
  if (!backRegistered_) {
    AndroidBackButtonManager::GetSharedInstance()->SetBackButtonEvent(
        BackButtonCallback::Of(this, &TermsUIController::BackButtonEvent));
    backRegistered_ = true;
  }
  // The contents get their heights before the views are moved to the top.
  FitContent(termsScroll, termsText_, termsShown_);
  FitContent(privacyScroll, privacyText_, privacyShown_);
  for (eng::ScrollRect* s : {termsScroll, privacyScroll})
    if (s) s->ScrollToTop();
  StartCoroutine(EnableScrollingAfter(kScrollDelay));
}

eng::Routine TermsUIController::EnableScrollingAfter(float seconds) {
  co_await eng::WaitForSecondsRealtime(seconds);
  for (eng::ScrollRect* s : {termsScroll, privacyScroll})
    if (s) s->vertical = true;
}

void TermsUIController::CloseUI() {
  // The flag makes this harmless when the window never registered or has already been closed.
  if (backRegistered_) {
    AndroidBackButtonManager::GetSharedInstance()->RemoveBackButtonEvent(
        BackButtonCallback::Of(this, &TermsUIController::BackButtonEvent));
    backRegistered_ = false;
  }
  ClosePanel();
}

void TermsUIController::ToggleTerms() {
  // Ticking can be undone until both are set: with the terms ticked alone CheckAction returns, and
  // a second press simply clears the tick again.
  isTerms = !isTerms;
  if (termsCheck) termsCheck->SetActive(isTerms);
  CheckAction();
}

void TermsUIController::TogglePrivacy() {
  isPrivacy = !isPrivacy;
  if (privacyCheck) privacyCheck->SetActive(isPrivacy);
  CheckAction();
}

void TermsUIController::CheckAction() {
  if (agreed_ || !isTerms || !isPrivacy) return;
  // Set before the callback runs, so that a nested or later call returns at once and the
  // acceptance is recorded a single time.
  agreed_ = true;
  eng::Settings& settings = eng::GetSettings();
  settings.SetInt(kTermsAgreeKey, 1);
  // Saved before onAgree_, so the acceptance is already stored when the callback moves the game
  // on.
  settings.Save();
  if (onAgree_) onAgree_();
  CloseUI();
}

// Reads the table anew on each call and returns an empty string on failure, which the two callers
// take as "open nothing".
std::string TermsUIController::PageAddress(const std::string& name, bool korean) {
  auto text = eng::Resources::LoadText("Data/links");
  pugi::xml_document doc;
  if (!text || !doc.load_string(text->c_str())) {
    eng::Log::Error("the link table Data/links is missing or malformed");
    return {};
  }
  // pugixml gives a null node for an unknown name, and its attribute reads as an empty string, so
  // an unknown name and a missing language end in the same error below.
  pugi::xml_node link = doc.child("links").find_child_by_attribute("link", "name", name.c_str());
  std::string url = link.attribute(korean ? "ko" : "en").as_string();
  if (url.empty()) eng::Log::Error("Data/links has no address for '" + name + "'");
  return url;
}

void TermsUIController::OpenTermsPage() {
  if (std::string url = PageAddress("terms", IsKorean()); !url.empty()) eng::Url::Open(url);
}

void TermsUIController::OpenPrivacyPage() {
  if (std::string url = PageAddress("privacy", IsKorean()); !url.empty()) eng::Url::Open(url);
}

void TermsUIController::Update() {
  // A language change rewrites the texts; the scroll contents follow their height.
  FitContent(termsScroll, termsText_, termsShown_);
  FitContent(privacyScroll, privacyText_, privacyShown_);
}

void TermsUIController::FitContent(eng::ScrollRect* scroll, eng::Text* text, std::string& shown) {
  // Update calls this every frame; comparing with the last measured text keeps the costly
  // measuring to real changes.
  if (!scroll || !text || !scroll->content || text->text() == shown) return;
  shown = text->text();
  eng::RectTransform* view = scroll->viewRect();
  eng::RectTransform* box = text->gameObject()->GetComponent<eng::RectTransform>();
  if (!view || !box) return;
  eng::TextStyle style;
  style.font = text->font() ? text->font() : eng::FontAsset::DefaultFont();
  // Rounded to whole pixels and never below 1: 17.6 becomes 18, and 0.3 would round to 0 but
  // becomes 1.
  style.pixelSize = std::max(1, static_cast<int>(std::lround(text->fontSize)));
  // Measured at the width of the text's own box, so the line breaks match it.
  style.maxWidth = static_cast<int>(box->size().x);
  style.lineSpacing = text->lineSpacing;
  const glm::ivec2 size = eng::TextRasterizer::Measure(shown, style);
  // The text's margins inside the content stay as the layout gives them.
  const float margins = scroll->content->size().y - box->size().y;
  // Never lower than the view. With a content of 500 and a text box of 460 the margins are 40: a
  // text measured at 900 needs 900 + 40 + 8 = 948, while one of 300 needs 348 and gets the full
  // height of a 600 view.
  const float height = std::max(view->size().y, static_cast<float>(size.y) + margins + 8.0f);
  scroll->SetContentSize({view->size().x, height});
}
