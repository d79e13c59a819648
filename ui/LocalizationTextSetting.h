#pragma once
// The localised text of one interface text: its key and how to rebuild it (plain, with values
// put into "*" and "@", with words added, cut at a separator, with another font). Every
// operation registers the new refresh with LocalizationParsingManager and runs it at once;
// the manager runs it again whenever the language changes.
#include <functional>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "ui/LocalizationParsingManager.h"

namespace eng {
class Text;
}

class LocalizationTextSetting final : public eng::Behaviour {
 public:
  using LanguageType = LocalizationParsingManager::LanguageType;

  std::string key;
  bool isOutline = false;

  // The text element on the same object.
  eng::Text* text();

  // The plain refresh, when nothing has been set yet (creation; layouts call it at once).
  void Initialize();
  void ChangeKey(const std::string& newKey);
  void ReplaceLocalizationText(const std::string& oldText, const std::string& newText);
  void ReplaceLocalizationText(const std::vector<std::string>& oldTexts, const std::vector<std::string>& newTexts);
  void AddWordBehind(const std::string& addText);
  void AddWordFront(const std::string& addText);
  void TextConnect(const std::string& connectKey, const std::string& betweenText);
  void TextSplit(char separator, int index);
  void ChangeFont(const std::string& fontName);
  void ChangeFont(LanguageType languageType);
  void ChangeAction(std::function<void()> action);
  const std::string& GetKey() const { return key; }

  // The refresh currently registered (null before any).
  const LocalizationParsingManager::RefreshAction& onLocalizationAction() const { return action_; }

  // Layout files name texts by key: this makes each such text a localised one.
  static void InstallLayoutHook();

  void Start() override;
  void OnDestroy() override;

 private:
  using Step = std::function<void()>;
  void Replace(Step step);
  void Append(Step step);
  void Register();
  void PlainRefresh();
  void ApplyFont();
  void SetShown(const std::string& s);

  eng::Text* text_ = nullptr;
  std::vector<Step> steps_;
  LocalizationParsingManager::RefreshAction action_;
};
