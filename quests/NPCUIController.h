#pragma once
// The guide's dialogue box (layout UI/Npc): the vizier slides in, his words appear in the text
// panel one key at a time, and the next button moves on; on the last text it runs the caller's
// action (or closes the box). The tutorial and many panels use it for one-time explanations.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/SingletonBehaviour.h"
#include "engine/Tween.h"

namespace eng {
class Button;
class CanvasGroup;
class GameObject;
}  // namespace eng
class LocalizationTextSetting;

class NPCUIController : public eng::SingletonBehaviour<NPCUIController> {
 public:
  static NPCUIController* Create();

  eng::GameObject* backdrop = nullptr;
  eng::GameObject* guidePanel = nullptr;
  eng::GameObject* scriptPanel = nullptr;
  eng::Button* nextButton = nullptr;
  eng::CanvasGroup* nextButtonGroup = nullptr;
  LocalizationTextSetting* scriptText = nullptr;
  std::vector<std::string> scripts;
  int32_t currentScriptIndex = -1;
  int32_t lastScriptIndex = 0;
  bool isKey = true;
  bool isNpcShow = false;
  std::function<void()> onLastScriptEvent;

  void ShowNpc(bool show);
  void ShowScript(bool show);
  void SetScripts(bool key, std::vector<std::string> keys);
  void SetOnLastScriptEvent(std::function<void()> action) { onLastScriptEvent = std::move(action); }
  static std::string GetScript(const std::string& key);
  bool GetIsNpcShow() const { return isNpcShow; }
  // The next button's press.
  void OnNext();
  // The key now shown (empty while no text is up).
  std::string ShownKey() const;
  static bool IsNpcShow() { return Instance && Instance->isNpcShow; }

  void Awake() override;

 private:
  void KillTweens();
  eng::TweenPtr MoveGuide(float y);
  void ShowText();
  bool textUp_ = false;
  float guideHeight_ = 360.0f;
};
