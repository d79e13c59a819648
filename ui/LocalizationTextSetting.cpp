/*
 * Keeps one text element showing the right words and font by holding a chain of steps that can
 * rebuild it at any time. Replace starts a new chain and Append lengthens the present one; both
 * end in Register, which wraps the chain in one action, swaps it for the old one at the manager
 * and runs it at once. Most steps look the key up again on each run, so a language change needs
 * nothing more than running the action again.
 */
#include "ui/LocalizationTextSetting.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/FontAsset.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILayout.h"

namespace {
// May be null while no manager exists, so callers test it.
LocalizationParsingManager* Manager() { return LocalizationParsingManager::instance(); }

// Moves on past the inserted text, so a replacement that contains the mark is not replaced again:
// "*" to "**" turns "a*b" into "a**b" and stops. An empty `from` would match at every position,
// hence the early return.
std::string ReplaceAll(std::string s, const std::string& from, const std::string& to) {
  if (from.empty()) return s;
  for (size_t pos = 0; (pos = s.find(from, pos)) != std::string::npos; pos += to.size())
    s.replace(pos, from.size(), to);
  return s;
}
}  // namespace

// Looked up on first use and kept; while none is found, each call searches again.
eng::Text* LocalizationTextSetting::text() {
  if (!text_) text_ = gameObject()->GetComponent<eng::Text>();
  return text_;
}

void LocalizationTextSetting::SetShown(const std::string& s) {
  if (eng::Text* t = text()) t->SetText(s);
}

void LocalizationTextSetting::ApplyFont() {
  if (auto* m = Manager()) m->ChangeFont(text(), isOutline);
}

// If the key is unknown, the text keeps what it shows and the object's name and the key are
// logged.
void LocalizationTextSetting::PlainRefresh() {
  auto* m = Manager();
  auto s = m ? m->LocalizationText(key) : std::nullopt;
  if (!s) {
    eng::Log::Warning(gameObject()->name() + " || key : " + key);
    return;
  }
  SetShown(*s);
  ApplyFont();
}

// The old action is removed first, so this text has at most one entry in the manager's list.
void LocalizationTextSetting::Register() {
  auto* m = Manager();
  if (m && action_) m->DeleteOnLocalization(action_);
  // The chain as it stands now; later changes build a new one.
  auto steps = steps_;
  action_ = std::make_shared<std::function<void()>>([steps] {
    for (const auto& s : steps) s();
  });
  if (m) m->AddOnLocalization(action_);
  (*action_)();
}

void LocalizationTextSetting::Replace(Step step) {
  steps_.clear();
  steps_.push_back(std::move(step));
  Register();
}

void LocalizationTextSetting::Append(Step step) {
  steps_.push_back(std::move(step));
  Register();
}

// An existing action means the text was already set up, so the later call from Start does not undo
// a key or value set since creation.
void LocalizationTextSetting::Initialize() {
  if (action_ || key.empty()) return;
  Replace([this] { PlainRefresh(); });
}

void LocalizationTextSetting::Start() { Initialize(); }

// The key is stored even when the table lacks it; in that case the present chain stays registered
// and nothing is redrawn.
void LocalizationTextSetting::ChangeKey(const std::string& newKey) {
  key = newKey;
  auto* m = Manager();
  if (!m || !m->LocalizationText(newKey)) {
    eng::Log::Warning(gameObject()->name() + " || key : " + newKey);
    return;
  }
  Replace([this] { PlainRefresh(); });
}

// Each run starts from the table's text, where the mark is still present, so the value is filled
// in again after a language change.
void LocalizationTextSetting::ReplaceLocalizationText(const std::string& oldText, const std::string& newText) {
  Replace([this, oldText, newText] {
    auto* m = Manager();
    auto s = m ? m->LocalizationText(key) : std::nullopt;
    if (!s) return;
    SetShown(ReplaceAll(*s, oldText, newText));
    ApplyFont();
  });
}

void LocalizationTextSetting::ReplaceLocalizationText(const std::vector<std::string>& oldTexts,
                                                      const std::vector<std::string>& newTexts) {
  Replace([this, oldTexts, newTexts] {
    auto* m = Manager();
    auto s = m ? m->LocalizationText(key) : std::nullopt;
    if (!s) return;
    std::string cur = *s;
    // Pairs apply in order, each to the previous result: "* of @" with "3" and "10" becomes "3 of
    // @", then "3 of 10". Surplus entries in the longer list are ignored.
    for (size_t i = 0; i < oldTexts.size() && i < newTexts.size(); ++i) cur = ReplaceAll(cur, oldTexts[i], newTexts[i]);
    SetShown(cur);
    ApplyFont();
  });
}

void LocalizationTextSetting::AddWordBehind(const std::string& addText) {
  Append([this, addText] {
    auto* m = Manager();
    auto s = m ? m->LocalizationText(key) : std::nullopt;
    if (!s) return;
    // Built from the table's text, not from the shown one, so running the chain again does not add
    // the word twice.
    SetShown(*s + addText);
    ApplyFont();
  });
}

void LocalizationTextSetting::AddWordFront(const std::string& addText) {
  Append([this, addText] {
    auto* m = Manager();
    auto s = m ? m->LocalizationText(key) : std::nullopt;
    if (!s) return;
    SetShown(addText + *s);
    ApplyFont();
  });
}

// Extends what is shown at that moment, so an earlier step must set the base text on every run, or
// the text would grow with each refresh. "Gold" with ": " and a connected "Full" gives "Gold:
// Full".
void LocalizationTextSetting::TextConnect(const std::string& connectKey, const std::string& betweenText) {
  Append([this, connectKey, betweenText] {
    auto* m = Manager();
    auto s = m ? m->LocalizationText(connectKey) : std::nullopt;
    if (!s) return;
    std::string cur = text() ? text()->text() : std::string();
    SetShown(cur + betweenText + *s);
    ApplyFont();
  });
}

void LocalizationTextSetting::TextSplit(char separator, int index) {
  Replace([this, separator, index] {
    auto* m = Manager();
    auto s = m ? m->LocalizationText(key) : std::nullopt;
    if (!s) return;
    // Starting with one empty part, each separator opens another, so empty parts count: "a||b"
    // split at '|' gives "a", "" and "b", and index 2 is "b".
    std::vector<std::string> parts(1);
    for (char c : *s) {
      if (c == separator)
        parts.emplace_back();
      else
        parts.back().push_back(c);
    }
    if (index < 0 || index >= static_cast<int>(parts.size())) return;
    SetShown(parts[index]);
    ApplyFont();
  });
}

// Appended, because earlier steps set the language's font and this one must run after them to win.
void LocalizationTextSetting::ChangeFont(const std::string& fontName) {
  Append([this, fontName] {
    if (eng::Text* t = text())
      if (const eng::FontAsset* f = eng::FontAsset::Get(fontName)) t->SetFont(f);
  });
}

void LocalizationTextSetting::ChangeFont(LanguageType languageType) {
  Append([this, languageType] {
    if (auto* m = Manager())
      if (eng::Text* t = text()) t->SetFont(m->GetLocalFont(languageType));
  });
}

void LocalizationTextSetting::ChangeAction(std::function<void()> action) {
  Replace([action = std::move(action)] {
    if (action) action();
  });
}

// The steps capture `this`, so the action must leave the manager's list before the object goes.
void LocalizationTextSetting::OnDestroy() {
  if (auto* m = Manager(); m && action_) m->DeleteOnLocalization(action_);
  action_.reset();
}

void LocalizationTextSetting::InstallLayoutHook() {
  eng::UILayout::SetTextKeyHook([](eng::Text& text, const std::string& key, bool outline) {
    // Key and outline are set before Initialize, which does nothing on an empty key and draws at
    // once.
    auto* s = text.gameObject()->AddComponent<LocalizationTextSetting>();
    s->key = key;
    s->isOutline = outline;
    s->Initialize();
  });
}
