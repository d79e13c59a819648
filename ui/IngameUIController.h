#pragma once
// The in-game HUD: gold, solar power and gems with the per-second figures at the top, the row of
// buttons, the badges, and the festival and auto-tap countdowns. Built from the layout
// "UI/Ingame"; the counters follow the record's property events and a text is re-shaped only
// when the text of its value changes.
#include <string>

#include "core/DateTime.h"
#include "core/Ulimf.h"
#include "engine/Event.h"
#include "engine/SingletonBehaviour.h"

namespace eng {
class Button;
class GameObject;
class Text;
}  // namespace eng

class IngameUIController : public eng::SingletonBehaviour<IngameUIController> {
 public:
  // Builds the HUD canvas with its controllers (this one, the anchors, the world icons and the
  // safe area); the objects wake with the scene.
  static eng::GameObject* Create();

  void RenewalGoldText();
  void RenewalSolarText();
  // Per-second gold / solar, times opet_mgn while the festival runs.
  void RenewalSecGoldText();
  void RenewalSolarProductText();
  void RenewalGemText();
  // The player chose another way of writing big numbers: every counter again.
  void NotationChanged();
  void QuestClearText(int count);
  void ShowQuestClearSign(bool show);
  void GetCaptureRedDot(bool on);
  void SetTimeFestaRemainTime(int sec);
  void SetAutoTapRemainTime(int sec);
  void TutorialDeactiveButtons(bool show);
  // The free gems' and free gacha's countdowns (every frame once the game runs): each offer
  // comes back when its balance-table minutes have passed since it was last taken.
  void FreeRewardTimers();

  // "MM:SS" below an hour, "HH:MM:SS" from an hour up (negative counts as 0).
  static std::string RemainTimeText(int sec);
  // The per-second figure as the badge shows it.
  static std::string PerSecondText(const std::string& amount) { return "+" + amount + "/s"; }

  eng::Text* secGoldText = nullptr;
  eng::Text* secSolarText = nullptr;
  eng::Text* goldText = nullptr;
  eng::Text* solarText = nullptr;
  eng::Text* gemText = nullptr;
  eng::Button* shopButton = nullptr;
  eng::Button* missionButton = nullptr;
  eng::Button* settingButton = nullptr;
  eng::Button* animalListButton = nullptr;
  eng::Button* buildingListButton = nullptr;
  eng::GameObject* questClearSign = nullptr;
  eng::Text* questClearText = nullptr;
  eng::GameObject* timeFestaGroup = nullptr;
  eng::Text* timeFestaText = nullptr;
  eng::GameObject* autoTapGroup = nullptr;
  eng::Text* autoTapText = nullptr;
  eng::Button* goldButton = nullptr;
  eng::Button* solarButton = nullptr;
  eng::Button* gemButton = nullptr;
  eng::GameObject* shopNotice = nullptr;
  eng::GameObject* animalNotice = nullptr;
  eng::GameObject* buildingNotice = nullptr;
  eng::Button* achievementButton = nullptr;
  eng::Button* captureButton = nullptr;
  eng::GameObject* captureRedDot = nullptr;

  // Time left until the free gems / the free gacha (device clock; read by the shop and the animal
  // list).
  TimeSpan remainFreeGemTime;
  TimeSpan remainFreeGachaTime;

  // How many times a counter's text was re-shaped (tests, benchmark).
  int textChanges = 0;

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void FindParts();
  void WireButtons();
  void RenewAll();
  // Sets the text only when it differs from what is shown.
  void Show(eng::Text* text, const std::string& value);
  static float FestivalFactor();

  eng::Event<>::Subscription goldSub_, solarSub_, secGoldSub_, gemSub_;
  // What the per-second solar text shows now (production and festival factor).
  bool shownSolarValid_ = false;
  float shownSolarFactor_ = 1.0f;
  Ulimf shownSolarAmount_;
};
