/*
 * Fills one row of the mission board and pays out its quest when the claim button is pressed.
 * Awake finds the row's parts and records the reward positions; after that either SetUp may run
 * repeatedly on the same row, since rows are pooled, and a run that finds its quest overwrites
 * what the previous one left. SetUp also records which quest is on display, and GetReward relies
 * on that record. After a successful claim the board plays the effects and is asked for a new
 * layout, which sets the rows up again.
 */
#include "quests/MissionItemController.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "player/UserData.h"
#include "quests/MissionPopupUIController.h"
#include "quests/QuestController.h"
#include "quests/TutorialManager.h"
#include "ui/LocalizationParsingManager.h"
#include "ui/LocalizationTextSetting.h"
#include "ui/UIFxController.h"

using EgyptQuest::QuestData;
using EgyptQuest::QuestForm;
using EgyptQuest::Reward;

namespace {

const std::string kStar = "*", kAt = "@";  // the placeholders of the texts

// A missing child is logged and gives null, so the row still works with part of its layout absent;
// that is why the code using these pointers tests them first.
template <class T>
T* At(eng::GameObject* root, const char* path) {
  eng::GameObject* g = root->FindChild(path);
  if (!g) {
    eng::Log::Error(std::string("the MissionItem layout has no ") + path);
    return nullptr;
  }
  return g->GetComponent<T>();
}

// Falls back to (0, 0) without logging when the child or its RectTransform is missing.
glm::vec2 PosOf(eng::GameObject* root, const char* path) {
  eng::GameObject* g = root->FindChild(path);
  auto* rt = g ? g->GetComponent<eng::RectTransform>() : nullptr;
  return rt ? rt->anchoredPosition() : glm::vec2(0.0f);
}

void Place(eng::Behaviour* b, glm::vec2 p) {
  if (!b) return;
  if (auto* rt = b->gameObject()->GetComponent<eng::RectTransform>()) rt->SetAnchoredPosition(p);
}

// Skips the write when the text is unchanged, so setting up a row again with the same values does
// not touch the text object.
void SetText(eng::Text* t, const std::string& s) {
  if (t && t->text() != s) t->SetText(s);
}

}  // namespace

std::string MissionItemController::Text(const std::string& key) {
  if (const LocalizationParsingManager* loc = LocalizationParsingManager::instance())
    if (std::optional<std::string> text = loc->LocalizationText(key)) return *text;
  return key;
}

// Units that are zero are left out, so 1 day and 5 minutes gives "1d5m". A span with no positive
// unit gives "0s" instead of an empty string.
std::string MissionItemController::CompactTime(TimeSpan t) {
  std::string out;
  if (t.Days() > 0) out += std::to_string(t.Days()) + "d";
  if (t.Hours() > 0) out += std::to_string(t.Hours()) + "h";
  if (t.Minutes() > 0) out += std::to_string(t.Minutes()) + "m";
  if (t.Seconds() > 0) out += std::to_string(t.Seconds()) + "s";
  return out.empty() ? "0s" : out;
}

// Fills out from the front and returns how many entries were written; entries past that count stay
// unset and must not be read. A reward with gold, gems and a timed part gives Gold and Gem and
// returns 2, because the timed part comes last and finds both places taken.
int MissionItemController::ShownKinds(const Reward& r, RewardType out[2]) {
  int n = 0;
  const RewardType kinds[] = {r.isGold ? RewardType::Gold : RewardType::None,
                              r.isSolar ? RewardType::Solar : RewardType::None,
                              r.isGem ? RewardType::Gem : RewardType::None,
                              r.otherRewardType != RewardType::None ? RewardType::Ticket : RewardType::None};
  for (RewardType k : kinds) {
    if (k == RewardType::None || n == 2) continue;
    // Ticket stands for "the timed reward" here; the caller gets its own kind back.
    out[n++] = k == RewardType::Ticket ? r.otherRewardType : k;
  }
  return n;
}

// The order of the tests matters: gold and solar reach the OtherRewardAmount line only when the
// fixed flag of that kind is off. Kinds not handled before the last line are shown as a duration.
std::string MissionItemController::RewardText(const Reward& r, RewardType kind) {
  // The fixed amount when the quest pays one of that kind, else the timed reward.
  if (kind == RewardType::Gold && r.isGold) return "x" + Ulimf::UlimfToString(r.gold);
  if (kind == RewardType::Solar && r.isSolar) return "x" + Ulimf::UlimfToString(r.solar);
  if (kind == RewardType::Gem) return "x" + std::to_string(r.gem);
  if (kind == RewardType::Gold || kind == RewardType::Solar) return "x" + Ulimf::UlimfToString(r.OtherRewardAmount());
  return "x" + CompactTime(r.otherReward);
}

void MissionItemController::Awake() {
  eng::GameObject* root = gameObject();
  titleText = At<LocalizationTextSetting>(root, "TitleText");
  missionText = At<LocalizationTextSetting>(root, "MissionText");
  getButton = At<eng::Button>(root, "ClaimButton");
  getButtonText = At<LocalizationTextSetting>(root, "ClaimButton/Text");
  gaugeImage = At<eng::Image>(root, "Gauge/Fill");
  gaugeText = At<eng::Text>(root, "Gauge/Text");
  rewardImage1 = At<eng::Image>(root, "Reward1");
  rewardText1 = At<eng::Text>(root, "Reward1Text");
  rewardImage2 = At<eng::Image>(root, "Reward2");
  rewardText2 = At<eng::Text>(root, "Reward2Text");
  // These positions must be read before the first RewardSetting, which moves the Reward1 image and
  // text. Read later, they could already hold the single-reward places.
  twoRewardPos[0] = PosOf(root, "Reward1");
  twoRewardPos[1] = PosOf(root, "Reward1Text");
  twoRewardPos[2] = PosOf(root, "Reward2");
  twoRewardPos[3] = PosOf(root, "Reward2Text");
  oneRewardPos[0] = PosOf(root, "SingleIconAnchor");
  oneRewardPos[1] = PosOf(root, "SingleTextAnchor");
  // The listener is added once here and not in SetUp, so a reused row does not claim several times
  // per press. It reads the row's current quest at the time of the press.
  if (getButton) getButton->onClick.AddListener([this] { GetReward(); });
}

// Only the fill is clamped; the text is shown as passed in.
void MissionItemController::SetGauge(float fill, const std::string& text) {
  if (gaugeImage) gaugeImage->fillAmount = std::clamp(fill, 0.0f, 1.0f);
  SetText(gaugeText, text);
}

// Hides the button as well as disabling it, so a row with nothing to claim shows no button.
void MissionItemController::SetClaim(bool clear) {
  if (!getButton) return;
  getButton->gameObject()->SetActive(clear);
  getButton->interactable = clear;
  if (clear && getButtonText) getButtonText->ChangeKey("Button_ads");
}

// Shows the first shownRewards slots and hides the rest. The continue for a hidden slot also keeps
// the loop from reading kinds[i], which ShownKinds left unset.
void MissionItemController::RewardSetting(const Reward& r) {
  RewardType kinds[2];
  shownRewards = ShownKinds(r, kinds);
  eng::Image* images[2] = {rewardImage1, rewardImage2};
  eng::Text* texts[2] = {rewardText1, rewardText2};
  for (int i = 0; i < 2; ++i) {
    const bool on = i < shownRewards;
    if (images[i]) images[i]->gameObject()->SetActive(on);
    if (texts[i]) texts[i]->gameObject()->SetActive(on);
    if (!on) continue;
    if (images[i]) images[i]->sprite = UIFxController::RewardSprite(kinds[i]);
    SetText(texts[i], RewardText(r, kinds[i]));
  }
  // Slot 1 is placed on every call, because a pooled row that last showed a single reward must go
  // back to the two-reward layout. Slot 2 is never moved, so it needs no reset.
  const bool single = shownRewards == 1;
  Place(rewardImage1, single ? oneRewardPos[0] : twoRewardPos[0]);
  Place(rewardText1, single ? oneRewardPos[1] : twoRewardPos[1]);
}

void MissionItemController::SetUp(QuestType type) {
  isGet = false;
  isDaily = true;
  dailyType = type;
  QuestController* qc = QuestController::Instance;
  auto it = qc ? qc->dailyQuestDics.find(type) : decltype(qc->dailyQuestDics.end()){};
  // The test for qc comes first, so the default-made iterator used without a controller is never
  // compared with anything.
  if (!qc || it == qc->dailyQuestDics.end()) return;
  // Points into the controller's dictionary; the row does not own the entry.
  dailyQuest = &it->second;
  const QuestForm& f = *dailyQuest;
  if (titleText) titleText->ChangeKey(f.questTitle);
  if (missionText) {
    missionText->ChangeKey(f.missionScript);
    missionText->ReplaceLocalizationText(kStar, std::to_string(f.questCount));
  }
  PlayerStat& p = UserData::GetPlayerData();
  const DailyQuestInfo* info = p.todayDailyQuest.Find(type);
  const bool clear = info && info->isClear;
  // A daily quest stays in today's list after it is paid, so the button needs both flags: cleared
  // and not yet rewarded.
  SetClaim(clear && !info->isRewarded);
  RewardSetting(f.reward);
  const int count = p.dailyQuestCount[type];
  // A cleared quest shows its target as the count. With a count of 7 and a target of 5, the fill
  // of 1.4 is clamped to full and the text reads "5/5", not "7/5".
  const int n = f.questCount;
  // A target of zero shows an empty gauge rather than a division by zero.
  SetGauge(n > 0 ? static_cast<float>(count) / static_cast<float>(n) : 0.0f,
           std::to_string(clear ? n : count) + "/" + std::to_string(n));
}

void MissionItemController::SetUp(int32_t id) {
  isGet = false;
  isDaily = false;
  questNum = id;
  QuestController* qc = QuestController::Instance;
  quest = qc ? qc->Quest(id) : nullptr;
  if (!quest) return;
  const QuestForm& f = quest->questForm;
  const bool village = f.questType == QuestType::Village_Build || f.questType == QuestType::Village_Add_Level;
  // subInfo counts from 1 while the text keys count from 0: a village quest with subInfo 3 uses
  // "build_town2_name". The name is built for every quest type but goes only into the quest2 and
  // quest3 texts.
  const std::string name = Text((village ? "build_town" : "build_special") + std::to_string(f.subInfo - 1) + "_name");
  if (titleText) {
    titleText->ChangeKey(f.questTitle);
    if (f.questTitle == "quest2_name" || f.questTitle == "quest3_name") titleText->ReplaceLocalizationText(kStar, name);
  }
  if (missionText) {
    missionText->ChangeKey(f.missionScript);
    const std::string& m = f.missionScript;
    if (m == "quest2_Mission") {
      missionText->ReplaceLocalizationText(kStar, name);
    } else if (m == "quest3_Mission") {
      // Both placeholders are passed in one call, the star for the building name and the at sign
      // for the count.
      missionText->ReplaceLocalizationText({kStar, kAt}, {name, std::to_string(f.questCount)});
    } else if (m.starts_with("quest") && m.ends_with("_Mission")) {
      // Cuts the 5 letters of "quest" and the 8 of "_Mission": "quest10_Mission" has 15
      // characters, so 2 are taken from position 5, giving "10". Without a leading number atoi
      // returns 0, which matches no case below.
      const std::string num = m.substr(5, m.size() - 5 - 8);
      const int k = std::atoi(num.c_str());
      if (k == 1 || (k >= 4 && k <= 11)) missionText->ReplaceLocalizationText(kStar, std::to_string(f.questCount));
    }
  }
  SetClaim(quest->isClear);
  RewardSetting(f.reward);
  const PlayerStat& p = UserData::GetPlayerData();
  const std::string target = std::to_string(f.questCount);
  // Guards against a target of zero, as the daily gauge does.
  auto ratio = [&](int level) {
    return f.questCount > 0 ? static_cast<float>(level) / static_cast<float>(f.questCount) : 0.0f;
  };
  switch (f.questType) {
    case QuestType::Pyramid_Upgrade:
      // The stored pyramid level is one below the number shown, so a value of 2 reads as "3/" and
      // the target. The gauge is either empty or full here and does not follow that fraction.
      SetGauge(quest->isClear ? 1.0f : 0.0f,
               std::to_string(static_cast<int>(p.currentPyramidLevel) + 1) + "/" + target);
      break;
    case QuestType::Special_Upgrade: {
      // The same shift from 1-based subInfo to the enum value as in the text key. A building
      // without a record counts as level 0.
      const SpecialBuildingStat* s = p.specialBuildingState.Find(static_cast<SpecialBuildingType>(f.subInfo - 1));
      const int level = s ? s->level : 0;
      SetGauge(ratio(level), std::to_string(level) + "/" + target);
      break;
    }
    case QuestType::Village_Add_Level: {
      const VillageState* v = p.villageState.Find(static_cast<VillageType>(f.subInfo - 1));
      const int level = v ? v->level : 0;
      SetGauge(ratio(level), std::to_string(level) + "/" + target);
      break;
    }
    default: SetGauge(quest->isClear ? 1.0f : 0.0f, quest->isClear ? "1/1" : "0/1");
  }
}

void MissionItemController::GetReward() {
  MissionPopupUIController* board = MissionPopupUIController::Instance;
  QuestController* qc = QuestController::Instance;
  // isGet stops a second press from claiming again before the row is set up anew; both SetUp
  // overloads clear it.
  if (TutorialManager::Touchable() != 0 || isGet || !board || !qc) return;
  isGet = true;
  const glm::vec3 from = getButton ? getButton->gameObject()->transform().position() : glm::vec3(0.0f);
  if (isDaily) {
    if (dailyQuest && qc->ClaimDaily(dailyType)) {
      board->RowEffect(dailyQuest->reward, from);
      // MissionCategorize only marks the list as due, so the rows are returned to the pool in a
      // later Update and not while this row's own click is still being handled.
      qc->QuestClearInitialize(true);
      board->MissionCategorize(QuestCategorize::Daily);
    }
  } else if (quest) {
    // Category and reward are copied before ClaimChain, so the effects and the tab choice do not
    // depend on what the claim does to the quest record.
    const QuestCategorize category = EgyptQuest::CategoryOf(quest->questForm.questType);
    const Reward reward = quest->questForm.reward;
    if (qc->ClaimChain(questNum)) {
      board->RowEffect(reward, from);
      board->MissionCategorize(category);
      qc->QuestClearInitialize(true);
    }
  }
  qc->ResetLastClearQuest();
  UserData::SaveData();
}
