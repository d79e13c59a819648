#pragma once
// The mission board (layout UI/Mission): the daily, build and upgrade tabs with their badges,
// the rows of the selected tab, claim one and claim all with their flying rewards. Opened from
// the HUD's quest button; the tutorial leads the player through it once.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "core/GameTypes.h"
#include "quests/PoolList.h"
#include "quests/QuestController.h"
#include "ui/PanelController.h"

namespace eng {
class Button;
class GameObject;
class Image;
class ScrollRect;
class Text;
}  // namespace eng
class MissionItemController;

class MissionPopupUIController final : public PanelController {
 public:
  static inline MissionPopupUIController* Instance = nullptr;
  static MissionPopupUIController* Create();

  eng::Button* closeButton = nullptr;
  eng::GameObject* content = nullptr;
  eng::Button* tabButton[3]{};  // daily, build, upgrade
  eng::Button* dailyLockButton = nullptr;
  eng::GameObject* onMarker[3]{};
  eng::GameObject* arrow[3]{};
  eng::Image* tabImage[3]{};
  eng::Button* allAcceptButton = nullptr;
  eng::GameObject* badge[3]{};
  eng::Text* badgeText[3]{};
  eng::ScrollRect* listView = nullptr;
  eng::GameObject* emptyList = nullptr;
  eng::GameObject* dailyNotice = nullptr;
  PoolList missionItemCont;
  std::vector<int32_t> successBuildQuestList, progressBuildQuestList;
  std::vector<int32_t> successUpgradeQuestList, progressUpgradeQuestList;
  QuestCategorize currentCategorize = QuestCategorize::Build;
  int dailyClearNum = 0, buildClearNum = 0, upgradeClearNum = 0;
  int layouts = 0;  // lists laid out since the scene started

  void OpenUI();
  void CloseUI();
  void MissionCategorize(QuestCategorize category);
  // Claims everything cleared, then shows the sums flying from the claim-all button.
  void GetAcceptAll();
  void OnAcceptAll();
  // The effects of one row's claim, from its button.
  void RowEffect(const EgyptQuest::Reward& reward, glm::vec3 from);
  // The rows now shown (the active part of the pool).
  std::vector<MissionItemController*> Rows() const;
  void BackButtonEvent();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 protected:
  bool OnEngineCreate() override;

 private:
  void Layout();
  void RewardEffect(glm::vec3 from, RewardType type, const std::string& amount, float delay);
  bool layoutDue_ = false;
  bool backRegistered_ = false;
};
