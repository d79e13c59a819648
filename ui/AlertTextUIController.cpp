/*
 * Shows short alerts in a fixed set of reusable objects. Awake collects the objects, gives each a
 * text and an animation clip, and notes the first three positions. GetAlert takes the first
 * inactive object and starts Show, which activates it, plays the clip, sets the text and
 * deactivates it after kShowSeconds. An object's active flag is therefore also its "in use" mark.
 */
#include "ui/AlertTextUIController.h"

#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/Tweens.h"
#include "engine/Weak.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIAnimator.h"
#include "engine/ui/UILayout.h"
#include "player/UserData.h"
#include "ui/LocalizationTextSetting.h"

namespace {

// Pops in, drifts up a little and fades out before it is put away.
void NotEnoughClip(eng::GameObject* g) {
  // The objects are reused, so tweens left from an earlier showing are stopped before the start
  // values are set.
  eng::Tweens::Kill(g);
  g->transform().SetLocalScale(glm::vec3(0.7f));
  eng::Tweens::Scale(g, 1.0f, 0.18f)->SetEase(eng::Ease::OutBack).SetRealtime(true);
  if (auto* cg = g->GetComponent<eng::CanvasGroup>()) {
    // The previous showing faded this to 0, so it has to be restored or the alert would stay
    // invisible.
    cg->alpha = 1.0f;
    // The fade starts at 1.0 - 0.25 = 0.75 s and ends at 1.0 s, just as Show deactivates the
    // object. Both run on real time, so they stay together when game time is slowed or stopped.
    eng::Tweens::Fade(cg, g, 0.0f, 0.25f)
        ->SetDelay(AlertTextUIController::kShowSeconds - 0.25f)
        .SetEase(eng::Ease::InSine)
        .SetRealtime(true);
  }
}

}  // namespace

AlertTextUIController* AlertTextUIController::Create() {
  if (Instance && Instance->IsAlive()) return Instance;
  eng::GameObject* root = eng::UILayout::Build("Alerts");
  if (!root) return nullptr;
  return root->AddComponent<AlertTextUIController>();
}

void AlertTextUIController::Awake() {
  // A list filled beforehand is kept; otherwise the children of "Alerts" are taken in their layout
  // order, which also decides which slot is used first.
  if (alerts.empty()) {
    if (eng::GameObject* holder = gameObject()->FindChild("Alerts"))
      for (std::size_t i = 0; i < holder->childCount(); ++i) alerts.push_back(holder->GetChild(i));
  }
  alertInfo.clear();
  for (eng::GameObject* a : alerts) {
    AlertInfo info;
    info.object = a;
    if (eng::GameObject* t = a->FindChild("Text (TMP)")) {
      if (!t->GetComponent<eng::Text>()) t->AddComponent<eng::Text>();
      info.text = t->GetComponent<LocalizationTextSetting>();
      if (!info.text) info.text = t->AddComponent<LocalizationTextSetting>();
      info.text->isOutline = true;
    }
    auto* anim = a->GetComponent<eng::UIAnimator>();
    if (!anim) anim = a->AddComponent<eng::UIAnimator>();
    anim->SetClip("NotEnough_Text", NotEnoughClip);
    alertInfo.push_back(info);
  }
  // The first alert gives the bottom position, the second the middle, the third the top; further
  // alerts have no stored position.
  glm::vec2* slots[3] = {&bottomPos, &middlePos, &topPos};
  for (std::size_t i = 0; i < alerts.size() && i < 3; ++i)
    if (auto* rt = alerts[i]->GetComponent<eng::RectTransform>()) *slots[i] = rt->anchoredPosition();
}

std::string AlertTextUIController::KeyOf(AlertType type) {
  switch (type) {
    case AlertType::LackOfGold: return "cost_info0";
    case AlertType::LackOfSolar: return "cost_info1";
    case AlertType::LackOfGoods: return "cost_info2";
    case AlertType::Disable_Build: return "cost_info3";
    case AlertType::Unusable: return "cost_info4";
    default: return "";
  }
}

void AlertTextUIController::GetAlert(AlertType type) {
  for (const AlertInfo& info : alertInfo) {
    if (!info.object || info.object->activeSelf()) continue;
    StartCoroutine(Show(info, KeyOf(type)));
    return;
  }
  // Every slot is showing: this one is dropped.
}

void AlertTextUIController::AlertShortage(const Ulimf& goldPrice, const Ulimf& solarPrice) {
  const PlayerStat& p = UserData::GetPlayerData();
  // Having exactly the price counts as enough. With 50 gold and 10 solar against prices of 80 and
  // 5, only goldShort is true and LackOfGold is shown.
  const bool goldShort = p.CurrentGold() < goldPrice, solarShort = p.CurrentSolar() < solarPrice;
  if (!Instance || !(goldShort || solarShort)) return;
  Instance->GetAlert(goldShort && solarShort ? AlertType::LackOfGoods
                     : goldShort             ? AlertType::LackOfGold
                                             : AlertType::LackOfSolar);
}

// The parameters are taken by value because the coroutine outlives the call that started it.
eng::Routine AlertTextUIController::Show(AlertInfo info, std::string key) {
  // The object may be destroyed during the wait, so it is reached through a weak reference
  // afterwards.
  eng::Weak<eng::GameObject> obj(info.object);
  info.object->SetActive(true);
  if (auto* anim = info.object->GetComponent<eng::UIAnimator>()) anim->Play("NotEnough_Text");
  // KeyOf gives an empty key for None, and the slot then keeps the text it had.
  if (info.text && !key.empty()) info.text->ChangeKey(key);
  co_await eng::WaitForSecondsRealtime(kShowSeconds);
  if (eng::GameObject* g = obj.Get()) g->SetActive(false);
}
