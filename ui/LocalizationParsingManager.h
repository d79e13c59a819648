#pragma once
// The language of the game: the player's choice (stored setting "LocalizationIndex"), else the
// device language; the table of texts of that language, read from
// "Localization/sandreach_lang_" + code; the font of each language; and the refresh of every
// registered text at once when the language changes. One for the whole run.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/PersistentSingleton.h"

namespace eng {
class FontAsset;
class Text;
}  // namespace eng

class LocalizationParsingManager final : public eng::PersistentSingleton<LocalizationParsingManager> {
 public:
  enum class LanguageType : int32_t {
    Korean = 0,
    English = 1,
    Japanese = 2,
    Chinese_Simplified = 3,
    Chinese_Traditional = 4,
    German = 5,
    Italiano = 6,
    Spanish = 7,
    French = 8,
    Portugues = 9,
    Thai = 10,
    Russian = 11,
  };
  static constexpr int kLanguageCount = 12;

  // The outline look of a language's texts.
  struct OutlineMaterial {
    float width = 2.0f;
    glm::vec4 color{0.25f, 0.13f, 0.04f, 1.0f};
  };

  using RefreshAction = std::shared_ptr<std::function<void()>>;

  static LocalizationParsingManager* instance() { return Instance; }

  // Scene data (read from "UI/LocalizationSetting" when the manager wakes).
  std::vector<std::string> localCode;
  std::vector<const eng::FontAsset*> fonts;
  std::vector<OutlineMaterial> outlineMaterial;
  // The current font asset.
  const eng::FontAsset* currentLightFont = nullptr;

  LanguageType currentLanguage() const { return currentLanguage_; }

  // The text of key in the current language; nullopt when the table has no such key.
  std::optional<std::string> LocalizationText(std::string_view key) const;
  void ChangeLanguage(LanguageType lang);
  std::string LanguageToLocalCode(LanguageType lang) const;
  const eng::FontAsset* GetLocalFont(LanguageType lang) const;
  void ChangeFont(eng::Text* text, bool isOutline) const;
  void AddOnLocalization(const RefreshAction& action);
  void DeleteOnLocalization(const RefreshAction& action);
  std::size_t registeredCount() const { return onLanguageChange_.size(); }

  // The device language (as the device names it) to a game language.
  static LanguageType DeviceLanguageToType(std::string_view systemLanguage);
  // The table every part of the program shares.
  static const std::unordered_map<std::string, std::string>& localXmlDic() { return localXmlDic_; }
  // Empties the shared table (the test reset).
  static void ResetTable() { localXmlDic_.clear(); }

  // Reads the scene data and picks and loads the language.
  void Awake() override;
  // Loads "Localization/sandreach_lang_" + code of the current language into the table.
  bool LoadLanguageFile();

 private:
  void LoadSceneData();

  LanguageType currentLanguage_ = LanguageType::English;
  std::vector<RefreshAction> onLanguageChange_;
  static inline std::unordered_map<std::string, std::string> localXmlDic_;
};
