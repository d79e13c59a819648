#pragma once
// The real label behind core's TextElement: a localised key with its "*" / "@" values goes to
// the text's LocalizationTextSetting (so it follows language changes), a plain text is shown
// as it stands.
#include "core/TextElement.h"

class LocalizationTextSetting;

class LocalizedTextElement final : public TextElement {
 public:
  explicit LocalizedTextElement(LocalizationTextSetting* setting) : setting_(setting) {}

  void SetLocalized(std::string_view key, std::optional<std::string> first = std::nullopt,
                    std::optional<std::string> second = std::nullopt) override;
  void SetText(std::string_view value) override;

 private:
  LocalizationTextSetting* setting_;
};
