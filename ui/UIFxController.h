#pragma once
// Reward effects on the interface layer: amounts that pop up over where they came from ("x" +
// amount with the icon of what was gained), gold that flies to the gold counter, and the "+…!!"
// production label over a building that was built or upgraded. Callers format the text.
// Not built yet: every call shows nothing.
#include <string>

#include "core/GameTypes.h"
#include "core/Ulimf.h"
#include "engine/SingletonBehaviour.h"
#include "glm/glm.hpp"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

class UIFxController : public eng::SingletonBehaviour<UIFxController> {
 public:
  // Gold over a world object (its position + offset), at a UI element's world position, or as a
  // child of `parent`; `isFly` sends the coins to the gold counter.
  void GetRaiseGold(eng::Transform* /*target*/, glm::vec3 /*offset*/, const Ulimf& /*amount*/, bool /*isSound*/,
                    bool /*isFly*/) {}
  void GetRaiseGoldUIAnchor(glm::vec3 /*position*/, const Ulimf& /*amount*/, bool /*isSound*/, bool /*isFly*/) {}
  void GetRaiseGoldSetParent(eng::Transform* /*parent*/, const Ulimf& /*amount*/, bool /*isSound*/,
                             bool /*isFly*/) {}
  // An icon of `type` with `amount` (already formatted by the caller).
  void GetRaiseGoods(eng::Transform* /*target*/, glm::vec3 /*offset*/, RewardType /*type*/,
                     const std::string& /*amount*/, bool /*isSound*/) {}
  void GetRaiseGoods_2(glm::vec2 /*anchoredPosition*/, RewardType /*type*/, const std::string& /*amount*/,
                       bool /*isSound*/) {}
  void GetRaiseGoodsUIAnchor(glm::vec3 /*position*/, RewardType /*type*/, const std::string& /*amount*/,
                             bool /*isSound*/) {}
  void GetRaiseGoodsSetParent(eng::Transform* /*parent*/, RewardType /*type*/, const std::string& /*amount*/,
                              bool /*isSound*/) {}
  // The production label of a build or an upgrade (gold or solar look by `type`).
  void GetReinforceSetParent(RewardType /*type*/, eng::Transform* /*parent*/, const std::string& /*text*/) {}
  void GetRaiseGoodsDelay(eng::Transform* /*target*/, glm::vec3 /*offset*/, RewardType /*type*/,
                          const std::string& /*amount*/, float /*time*/, bool /*isSound*/) {}
  void GetRaiseGoodsUIAnchorDelay(glm::vec3 /*position*/, RewardType /*type*/, const std::string& /*amount*/,
                                  float /*time*/, bool /*isSound*/) {}
};
