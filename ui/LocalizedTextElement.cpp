/*
 * Passes a label's content on to its LocalizationTextSetting after the base class has handled it;
 * without a setting only the base class acts.
 */
#include "ui/LocalizedTextElement.h"

#include "engine/ui/Text.h"
#include "ui/LocalizationTextSetting.h"

void LocalizedTextElement::SetLocalized(std::string_view key, std::optional<std::string> first,
                                        std::optional<std::string> second) {
  TextElement::SetLocalized(key, first, second);
  if (!setting_) return;
  // The key must change first, because the replacement below looks up the setting's current key
  // and supersedes the plain refresh.
  setting_->ChangeKey(std::string(key));
  std::vector<std::string> marks, values;
  if (first) {
    marks.push_back("*");
    values.push_back(*first);
  }
  if (second) {
    marks.push_back("@");
    values.push_back(*second);
  }
  if (!marks.empty()) setting_->ReplaceLocalizationText(marks, values);
}

void LocalizedTextElement::SetText(std::string_view value) {
  TextElement::SetText(value);
  if (!setting_) return;
  std::string v(value);
  LocalizationTextSetting* s = setting_;
  // A fixed text: later language changes leave it alone.
  s->ChangeAction([s, v] {
    if (eng::Text* t = s->text()) t->SetText(v);
  });
}
