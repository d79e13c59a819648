#pragma once
// A text on screen that the game fills either with a localised text (a key whose "*" and "@"
// are replaced by up to two values) or with a text that is shown as it stands. The localisation
// and UI layers put a real label behind it; this base only records what was asked, which is
// all that core code and its tests need.
#include <optional>
#include <string>
#include <string_view>

class TextElement {
 public:
  virtual ~TextElement() = default;

  // The localised text of `key`, "*" replaced by `first` and "@" by `second` when given.
  virtual void SetLocalized(std::string_view key, std::optional<std::string> first = std::nullopt,
                            std::optional<std::string> second = std::nullopt) {
    isLocalized = true;
    this->key = std::string(key);
    this->first = std::move(first);
    this->second = std::move(second);
    text.clear();
  }
  // A text shown as it stands (amounts, prices).
  virtual void SetText(std::string_view value) {
    isLocalized = false;
    key.clear();
    first.reset();
    second.reset();
    text = std::string(value);
  }

  // What was set last.
  bool isLocalized = false;
  std::string key;
  std::optional<std::string> first;   // the value for "*"
  std::optional<std::string> second;  // the value for "@"
  std::string text;                   // the plain text, when not localised
};
