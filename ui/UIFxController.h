#pragma once
// Reward effects on the interface layer: amounts that pop up over where they came from ("x" +
// amount with the icon of what was gained), gold that flies to the gold counter, and the "+…!!"
// production label over a building that was built or upgraded. Callers format the text.
//
// Every effect comes from a pool of ready-made objects (five of each kind made at start) and goes
// back to it when its time is over; a burst larger than a pool grows it by one object at a time.
// The effects are moved by this controller's own frame step, so showing one makes no tween, no
// routine and no new object once the pools are warm.
#include <deque>
#include <string>
#include <vector>

#include "core/GameTypes.h"
#include "core/Ulimf.h"
#include "engine/SingletonBehaviour.h"
#include "glm/glm.hpp"

namespace eng {
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace eng

class UIFxController : public eng::SingletonBehaviour<UIFxController> {
 public:
  static constexpr int kWarmCount = 5;
  static constexpr float kShowTime = 1.0f;  // a raise or reinforce shows this long
  static constexpr float kFlyTime = 0.7f;   // flying coins take this long to the gold counter
  static constexpr float kFlyHold = 1.0f;   // a flying raise is hidden this long after the first second
  static constexpr float kRise = 80.0f;     // canvas units a raise climbs
  static constexpr float kRingTime = 0.4f;  // a tap ring's life

  // Builds the effect canvas (layout "UI/FxCanvas") with this controller and warms its pools.
  static UIFxController* Create();

  struct RaiseEffect {
    eng::GameObject* effect = nullptr;
    eng::GameObject* explosion = nullptr;  // "1-1_Explotion_Particle System", may be absent
    eng::GameObject* flyAway = nullptr;    // "2-FlyAway_Gold", may be absent
    eng::Image* goodsIcon = nullptr;       // "1_RewardAmount/Image"
    eng::Text* amountText = nullptr;       // "1_RewardAmount/Text (TMP)"
    RewardType rewardType = RewardType::None;
    bool isSound = false;
    // Frame step state.
    eng::RectTransform* rect = nullptr;
    eng::CanvasGroup* group = nullptr;
    glm::vec2 start{0.0f};
    float time = 0.0f;
    float endTime = kShowTime;
    bool isFly = false;
    glm::vec3 flyFrom{0.0f};
    glm::vec3 flyTo{0.0f};
  };
  struct ReinforceEffect {
    eng::GameObject* effect = nullptr;
    eng::Image* icon = nullptr;          // "Image"
    eng::Text* productText = nullptr;    // "Text (TMP)"
    eng::GameObject* levelUp = nullptr;  // "Fx_LevelUP"
    eng::RectTransform* rect = nullptr;
    eng::CanvasGroup* group = nullptr;
    glm::vec2 start{0.0f};
    float time = 0.0f;
    bool ring = false;
  };
  template <class E>
  struct Pool {
    std::vector<E*> deactiveList;
    std::vector<E*> activeList;
    std::deque<E> storage_;  // the effects themselves; pointers into it stay valid as it grows
    int count() const { return static_cast<int>(deactiveList.size() + activeList.size()); }
  };

  // The icons by RewardType - 1: gold, solar, gem, festival, auto-tap, ticket.
  static constexpr const char* rewardSprite[] = {"UI/Icons/gold",     "UI/Icons/solar",   "UI/Icons/gem",
                                                 "UI/Icons/festival", "UI/Icons/autotap", "UI/Icons/ticket"};
  // The icon of a reward type; null for None and for anything outside the table.
  static const char* RewardSprite(RewardType type);

  // Gold over a world object (its position + offset), at a UI element's world position, or as a
  // child of `parent`; `isFly` sends the coins to the gold counter.
  void GetRaiseGold(eng::Transform* target, glm::vec3 offset, const Ulimf& amount, bool isSound, bool isFly);
  void GetRaiseGoldUIAnchor(glm::vec3 position, const Ulimf& amount, bool isSound, bool isFly);
  void GetRaiseGoldSetParent(eng::Transform* parent, const Ulimf& amount, bool isSound, bool isFly);
  // An icon of `type` with `amount` (already formatted by the caller).
  void GetRaiseGoods(eng::Transform* target, glm::vec3 offset, RewardType type, const std::string& amount,
                     bool isSound);
  // At an anchored position of the 1280 x 720 reference canvas (the touch manager's tap point).
  void GetRaiseGoods_2(glm::vec2 anchoredPosition, RewardType type, const std::string& amount, bool isSound);
  void GetRaiseGoodsUIAnchor(glm::vec3 position, RewardType type, const std::string& amount, bool isSound);
  void GetRaiseGoodsSetParent(eng::Transform* parent, RewardType type, const std::string& amount, bool isSound);
  // The ring of light every plain tap on the map leaves at the finger (1280 x 720 reference
  // position), whether the tap pays or not.
  void GetTapRing(glm::vec2 anchoredPosition);
  // The production label of a build or an upgrade (gold or solar look by `type`).
  void GetReinforceSetParent(RewardType type, eng::Transform* parent, const std::string& text);
  void GetRaiseGoodsDelay(eng::Transform* target, glm::vec3 offset, RewardType type, const std::string& amount,
                          float time, bool isSound);
  void GetRaiseGoodsUIAnchorDelay(glm::vec3 position, RewardType type, const std::string& amount, float time,
                                  bool isSound);

  // Canvas anchored position (from the panel's lower-left corner) of a world point; false when
  // it is behind the camera or the canvas has no size.
  bool WorldToCanvas(glm::vec3 world, glm::vec2* out) const;
  glm::vec2 CanvasSize() const;

  Pool<RaiseEffect> goldFx, goodsFx;
  Pool<ReinforceEffect> reinGoldFx, reinSolarFx;
  Pool<ReinforceEffect> tapFx;  // tap rings (the same parts: an object and its frame)
  eng::GameObject* panel = nullptr;
  // The HUD's gold counter (target of flying gold); found at start when not set.
  eng::Transform* goldTarget = nullptr;

  void Awake() override;
  void Update() override;

 private:
  RaiseEffect* TakeRaise(Pool<RaiseEffect>& pool, bool gold);
  ReinforceEffect* TakeReinforce(Pool<ReinforceEffect>& pool);
  void MakeRaise(Pool<RaiseEffect>& pool, bool gold);
  void MakeReinforce(Pool<ReinforceEffect>& pool, const std::string& xml);
  void ShowGold(RaiseEffect* e, glm::vec2 at, const Ulimf& amount, bool isSound, bool isFly);
  void ShowGoods(RaiseEffect* e, glm::vec2 at, RewardType type, const std::string& amount, bool isSound);
  void TurnOn(RaiseEffect* e, glm::vec2 at);
  glm::vec2 PlaceOf(eng::Transform* t, glm::vec3 offset) const;
  glm::vec2 UIAnchorToCanvas(glm::vec3 position) const;
  template <class E>
  void Step(Pool<E>& pool, float dt);
  void Animate(RaiseEffect& e);
  void Animate(ReinforceEffect& e);

  struct Delayed {
    float at;
    eng::Transform* target;
    glm::vec3 offsetOrPosition;
    RewardType type;
    std::string amount;
    bool isSound;
    bool uiAnchor;
  };
  std::vector<Delayed> delayed_;
  float clock_ = 0.0f;
  std::string goldText_, goodsText_, reinforceText_, ringText_;
};
