/*
 * Pays a subscriber's daily gems, one day per tap, including days missed since the last visit.
 * GetReward queues an event for the next due day, the event calls OpenUI, and each tap on the
 * button moves nextSubscribedDay on by one until it passes today or the last day. The dates in
 * PlayerStat decide what is due; rewardCount and currentRewardCount drive the "(n/total)" text and
 * are recomputed at each fresh opening.
 */
#include "shop/SubscribeUIController.h"

#include <algorithm>

#include "core/EgyptState.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILayout.h"
#include "player/ServerClock.h"
#include "player/TimeServer.h"
#include "player/UserData.h"
#include "ui/LocalizationTextSetting.h"
#include "ui/UIFxController.h"

namespace {

// The placeholder the texts carry (kept out of the calls the text-key scan reads).
const std::string kStar = "*";

template <class T>
T* At(eng::GameObject* root, const char* path) {
  eng::GameObject* g = root ? root->FindChild(path) : nullptr;
  return g ? g->GetComponent<T>() : nullptr;
}

int PremiumDay() { return EgyptState::Instance ? EgyptState::Instance->Premium_day() : 0; }

}  // namespace

SubscribeUIController* SubscribeUIController::Create() {
  if (Instance && Instance->IsAlive()) return Instance;
  eng::GameObject* root = eng::UILayout::Build("Subscribe");
  eng::GameObject* panel = root ? root->FindChild("SubscribeUI") : nullptr;
  if (!panel) {
    eng::Log::Error("the Subscribe layout has no SubscribeUI");
    return nullptr;
  }
  // Create returns Instance, so it relies on OnEngineCreate having set it by the time AddComponent
  // returns.
  panel->AddComponent<SubscribeUIController>();
  return Instance;
}

bool SubscribeUIController::OnEngineCreate() {
  if (Instance && Instance != this && Instance->IsAlive()) return false;
  Instance = this;
  return true;
}

void SubscribeUIController::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void SubscribeUIController::Awake() {
  PanelController::Awake();
  eng::GameObject* root = popupAnchor ? popupAnchor : gameObject();
  if (const EgyptState* s = EgyptState::Instance)
    if (auto* loc = At<LocalizationTextSetting>(root, "DailyText"))
      loc->ReplaceLocalizationText(kStar, std::to_string(s->Premium_daily()));
  dayText = At<eng::Text>(root, "DayText");
  if (auto* b = At<eng::Button>(root, "RewardButton")) b->onClick.AddListener([this] { OnRewardButton(); });
  if (popupAnchor) popupAnchor->transform().SetLocalScale(glm::vec3(0.0f));
  if (canvasGroup) canvasGroup->SetAlpha(0.0f);
  gameObject()->SetActive(false);
}

void SubscribeUIController::GetReward() {
  const PlayerStat& p = UserData::GetPlayerData();
  if (!p.isSubscribed) return;
  TimeServer::Instance().AddEventList(p.nextSubscribedDay, [this] {
    // The captured pointer is compared before it is used: OnDestroy clears Instance, so an event
    // that outlives its window does nothing.
    if (Instance == this) OpenUI();
  });
}

void SubscribeUIController::OpenUI() {
  const PlayerStat& p = UserData::GetPlayerData();
  // Paid only while a day is due: a stale event after the last day, or before the next one,
  // opens nothing.
  const DateTime today = ServerClock::Today();
  if (!p.isSubscribed || p.nextSubscribedDay > today) return;
  const int days = PremiumDay();
  // With 30 days, the last on the 30th and today the 12th, 18 days remain, so rewardCount is 30 -
  // 18 = 12. After the last day the difference turns negative, and min holds the count at 30.
  rewardCount = std::min(days, days - (p.lastSubscribedDay - today).Days());
  // The number of the day about to be paid: if the 10th is next, 30 - 20 = 10. With rewardCount
  // 12, three taps are due: 10, 11 and 12.
  currentRewardCount = days - (p.lastSubscribedDay - p.nextSubscribedDay).Days();
  if (!isShowing_) {
    isShowing_ = true;
    SetOnPanel(true);
  }
  RefreshDayText();
}

void SubscribeUIController::RefreshDayText() {
  const std::string text = "(" + std::to_string(currentRewardCount) + "/" + std::to_string(PremiumDay()) + ")";
  if (dayText && dayText->text() != text) dayText->SetText(text);
}

void SubscribeUIController::OnRewardButton() {
  PlayerStat& p = UserData::GetPlayerData();
  const EgyptState* s = EgyptState::Instance;
  // Once per due day: nothing is paid for a day that has not come yet, or after the last.
  if (!s || !isShowing_ || !p.isSubscribed || p.nextSubscribedDay > ServerClock::Today()) {
    CloseUI();
    return;
  }
  p.SetCurrentGem(p.CurrentGem() + s->Premium_daily());
  eng::GameObject* root = popupAnchor ? popupAnchor : gameObject();
  eng::GameObject* button = root->FindChild("RewardButton");
  if (UIFxController* fx = UIFxController::Instance)
    fx->GetRaiseGoodsUIAnchor(button ? button->transform().position() : glm::vec3(0.0f), RewardType::Gem,
                              "x" + std::to_string(s->Premium_daily()), true);
  p.nextSubscribedDay = p.nextSubscribedDay.AddDays(1);
  if (currentRewardCount < rewardCount) {
    ++currentRewardCount;
    RefreshDayText();
    // Stays open while another day is due. In the example, the taps for days 10 and 11 return
    // here; the third finds the counts equal and closes.
    if (p.nextSubscribedDay <= ServerClock::Today() && p.nextSubscribedDay <= p.lastSubscribedDay) return;
  }
  // The subscription ends when its last day is collected, not when the date passes, so missed days
  // can still be claimed.
  if (p.nextSubscribedDay > p.lastSubscribedDay) p.isSubscribed = false;
  CloseUI();
}

void SubscribeUIController::CloseUI() {
  if (isShowing_) {
    isShowing_ = false;
    ClosePanel();
  }
  // Outside the showing test, so a refused tap on a hidden window saves too.
  UserData::SaveData();
}
