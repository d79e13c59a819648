/*
 * Lends out reward bubbles and takes them back for reuse. GetRewardIcon picks a free bubble or
 * builds one, fills it in and shows it; once it has shrunk away, the bubble returns itself through
 * TurnOnOff, which keeps it in exactly one of the two lists.
 */
#include "animals/AnimalRewardUIContainer.h"

#include <algorithm>

#include "animals/AnimalController.h"
#include "animals/AnimalIconController.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/UILayout.h"

void AnimalRewardUIContainer::Awake() {
  activeList.reserve(8);
  inactiveList.reserve(8);
  for (int i = 0; i < kStartCount; ++i)
    if (AnimalIconController* icon = Make()) TurnOnOff(icon, false);
}

AnimalIconController* AnimalRewardUIContainer::Make() {
  eng::GameObject* g = eng::UILayout::Build(iconPrefab, gameObject());
  if (!g) {
    eng::Log::Error(std::string("the animal reward icon layout UI/") + iconPrefab + " could not be built");
    return nullptr;
  }
  return g->AddComponent<AnimalIconController>();
}

AnimalIconController* AnimalRewardUIContainer::GetRewardIcon(AnimalController* target, RewardType type,
                                                             glm::vec3 offset) {
  // The free bubble is only looked at here; TurnOnOff moves it to the active list, and adds a
  // newly built one there.
  AnimalIconController* icon = inactiveList.empty() ? Make() : inactiveList.back();
  if (!icon) return nullptr;
  icon->target = target;
  icon->rewardType = type;
  icon->offset = offset;
  icon->isGet = false;
  // Named after its animal while shown, so a script or a look at the tree can tell them apart.
  icon->gameObject()->SetName(std::string(iconPrefab) + "_" + (target ? target->gameObject()->name() : ""));
  TurnOnOff(icon, true);
  // Comes after the fields are set, because Show reads the kind, target and offset.
  icon->Show();
  return icon;
}

void AnimalRewardUIContainer::TurnOnOff(AnimalIconController* icon, bool active) {
  if (!icon) return;
  auto drop = [icon](std::vector<AnimalIconController*>& v) {
    v.erase(std::remove(v.begin(), v.end(), icon), v.end());
  };
  // Dropping it from both lists first means that turning a bubble off twice still leaves a single
  // entry.
  drop(activeList);
  drop(inactiveList);
  (active ? activeList : inactiveList).push_back(icon);
  icon->gameObject()->SetActive(active);
  if (!active) {
    // Without a target a free bubble follows nothing and ignores taps.
    icon->target = nullptr;
    icon->gameObject()->SetName(iconPrefab);
  }
}
