#pragma once
// One row of the mission board (layout UI/MissionItem): a daily quest or a quest of the chain,
// with its texts, gauge, up to two rewards and the claim button once it is cleared.
#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "core/DateTime.h"
#include "core/GameTypes.h"
#include "engine/Behaviour.h"
#include "quests/QuestData.h"

namespace eng {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace eng
class LocalizationTextSetting;

class MissionItemController : public eng::Behaviour {
 public:
  LocalizationTextSetting* titleText = nullptr;
  LocalizationTextSetting* missionText = nullptr;
  eng::Button* getButton = nullptr;
  eng::Button* helpButton = nullptr;
  eng::Image* gaugeImage = nullptr;
  eng::Text* gaugeText = nullptr;
  eng::Image* rewardImage1 = nullptr;
  eng::Text* rewardText1 = nullptr;
  eng::Image* rewardImage2 = nullptr;
  eng::Text* rewardText2 = nullptr;
  glm::vec2 twoRewardPos[4]{};  // slot 1 image, slot 1 text, slot 2 image, slot 2 text
  glm::vec2 oneRewardPos[2]{};  // the single slot's image and text
  LocalizationTextSetting* getButtonText = nullptr;
  int32_t questNum = 0;
  EgyptQuest::QuestData* quest = nullptr;
  EgyptQuest::QuestForm* dailyQuest = nullptr;
  QuestType dailyType = QuestType::Daily_Upgrade;
  bool isGet = false;
  bool isDaily = false;
  int shownRewards = 0;

  void Awake() override;
  // A daily row, and a row of the chain.
  void SetUp(QuestType type);
  void SetUp(int32_t id);
  // The claim button.
  void GetReward();

  // "x" + amount of a reward as rows and effects show it; the durations in the compact form.
  static std::string RewardText(const EgyptQuest::Reward& r, RewardType kind);
  static std::string CompactTime(TimeSpan t);
  // The kinds a row shows (at most two), in the order gold, solar, gems, timed reward.
  static int ShownKinds(const EgyptQuest::Reward& r, RewardType out[2]);
  // The text of a localisation key (the key itself without a table).
  static std::string Text(const std::string& key);

 private:
  void RewardSetting(const EgyptQuest::Reward& r);
  void SetGauge(float fill, const std::string& text);
  void SetClaim(bool clear);
};
