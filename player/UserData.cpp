/*
 * Keeps the one current player record and carries it between memory, the stored settings text and
 * a cloud slot. Going out, the record is encoded to bytes, which become Base64 text for the
 * settings and go unchanged to the cloud; coming in, the bytes are decoded, gaps are filled and
 * the record is tested and upgraded before it is saved again. lastGoodText_ links loading to
 * saving, as it decides whether the text being replaced may become the backup. playedCountedTo_
 * ties the stored play total to the running clock. SaveData refuses to write until a record is
 * held, so loading comes first.
 */
#include "player/UserData.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "core/DateTime.h"

#include "engine/CloudSlots.h"
#include "engine/Device.h"
#include "engine/GameServices.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "player/Base64.h"
#include "player/PlayerStatCodec.h"

UserData::Events UserData::events;
std::unique_ptr<PlayerStat> UserData::playerData;
std::string UserData::lastGoodText_;
double UserData::playedCountedTo_ = 0.0;
UserData::CloudFailure UserData::lastCloudFailure = UserData::CloudFailure::None;

// Events are cleared one by one, so a new member of Events needs its own line here, or its
// listeners outlive the reset. The stored settings are not touched.
void UserData::ResetStatics() {
  playerData.reset();
  lastGoodText_.clear();
  playedCountedTo_ = 0.0;
  lastCloudFailure = CloudFailure::None;
  events.currentGoldChanged.Clear();
  events.currentSolarChanged.Clear();
  events.secGoldChanged.Clear();
  events.currentGemChanged.Clear();
  events.millionaireReached.Clear();
  events.billionaireReached.Clear();
  events.dailyQuestCounted.Clear();
  events.pigeonRewardTaken.Clear();
}

namespace {

// The four building, animal and pyramid maps of a new record; also the defaults an empty slot of
// a stored map is filled from.
void AddNewRecordMaps(PlayerStat& p) {
  p.specialBuildingState = Dictionary<SpecialBuildingType, SpecialBuildingStat>();
  // The loop runs from 0 to Count - 1, so each value in that range has an entry and FillGaps can
  // find a default for it.
  for (int i = 0; i < static_cast<int>(SpecialBuildingType::Count); ++i)
    p.specialBuildingState.Add(static_cast<SpecialBuildingType>(i), SpecialBuildingStat());

  p.villageState = Dictionary<VillageType, VillageState>();
  for (int i = 0; i < static_cast<int>(VillageType::Count); ++i)
    p.villageState.Add(static_cast<VillageType>(i), VillageState());
  // The one village set to Buildable here; the others keep the state a VillageState is constructed
  // with.
  p.villageState[VillageType::Neo_Abydos].state = Building_Direction::Buildable;

  p.animalState = Dictionary<AnimalType, AnimalState>();
  // Indexed by the numeric AnimalType, so the order follows that enum and the table needs at least
  // AnimalType::Count entries. A ninth animal without a ninth size would make the loop read past
  // the end.
  const AnimalSize sizes[] = {AnimalSize::Small,  AnimalSize::Small, AnimalSize::Small, AnimalSize::Normal,
                              AnimalSize::Normal, AnimalSize::Big,   AnimalSize::Big,   AnimalSize::Big};
  for (int i = 0; i < static_cast<int>(AnimalType::Count); ++i)
    p.animalState.Add(static_cast<AnimalType>(i), AnimalState(sizes[i]));

  using S = SpecialBuildingType;
  using V = VillageType;
  using L = Pyramid_Level;
  // From level 2 on, the third list names buildings out of the first list of the level before:
  // level 4 names LuxorTemple, which stands in level 3's first list. Moving a building to another
  // level therefore means changing two rows.
  p.pyramidInfo = Dictionary<Pyramid_Level, PyramidInfo>();
  p.pyramidInfo.Add(L::Pyramid_Level_1, PyramidInfo({S::PigeonHouse, S::Store}, {V::Neo_Abydos, V::Luxor}, {}));
  p.pyramidInfo.Add(L::Pyramid_Level_2, PyramidInfo({S::TutankHamen}, {V::Elephantine, V::Memphis}, {S::PigeonHouse}));
  p.pyramidInfo.Add(L::Pyramid_Level_3, PyramidInfo({S::Store, S::LuxorTemple}, {V::Nekhen}, {S::TutankHamen}));
  p.pyramidInfo.Add(L::Pyramid_Level_4, PyramidInfo({S::AbuSimbel}, {V::Iunu}, {S::LuxorTemple}));
  p.pyramidInfo.Add(L::Pyramid_Level_5, PyramidInfo({S::Bank, S::Eduf}, {V::Shedet}, {S::AbuSimbel}));
  p.pyramidInfo.Add(L::Pyramid_Level_6, PyramidInfo({S::Karnak}, {V::Akhetaten}, {S::Eduf}));
  p.pyramidInfo.Add(L::Pyramid_Level_7, PyramidInfo({S::Sphinx, S::Ra}, {V::Zawty, V::Khemri}, {S::Karnak}));
  p.pyramidInfo.Add(L::Pyramid_Level_8, PyramidInfo({}, {}, {S::Sphinx, S::Ra}));
}

// Fills the empty slots a stored record came with: a pigeon slot gets a new pigeon, opened by the
// pyramid level as the upgrade opens the slots of a record without pigeons; a map entry gets
// what a new record holds for its key (or goes, where a new record has none).
void FillGaps(PlayerStat& p, const std::vector<PlayerStatCodec::Gap>& gaps) {
  if (gaps.empty()) return;
  // Only the maps filled by AddNewRecordMaps are read from this scratch record; its other fields
  // play no part.
  PlayerStat fresh;
  AddNewRecordMaps(fresh);
  const int level = static_cast<int>(p.currentPyramidLevel);
  // Same thresholds as in UpgradeRecord, to be changed together. A numeric level below 3 opens
  // three slots, 3 or 4 opens four, and 5 or more opens all five. At level 4, slot 3 comes back
  // open and slot 4 locked.
  const int open = level < 3 ? 3 : level < 5 ? 4 : 5;
  // Generic because the four maps differ in key and value type. A key that the new maps lack, such
  // as a stored number outside the enum's range, gives null from Find and its entry is removed
  // instead of staying empty.
  auto take = [](auto& into, const auto& from, auto key) {
    if (const auto* v = from.Find(key))
      into[key] = *v;
    else
      into.Remove(key);
  };
  for (const PlayerStatCodec::Gap& g : gaps) {
    std::string filled = "the new-record value";
    // Pigeons sit in a vector, so the key is range-checked before it becomes an index. The test
    // for a negative key has to precede the cast to size_t, which would turn -1 into a huge
    // number.
    if (g.field == "homingPigeonList" && p.homingPigeonList && g.key >= 0 &&
        static_cast<size_t>(g.key) < p.homingPigeonList->size()) {
      (*p.homingPigeonList)[static_cast<size_t>(g.key)] = HomingPigeon(g.key < open);
      filled = g.key < open ? "a new open pigeon" : "a new locked pigeon";
    } else if (g.field == "specialBuildingState") {
      take(p.specialBuildingState, fresh.specialBuildingState, static_cast<SpecialBuildingType>(g.key));
    } else if (g.field == "villageState") {
      take(p.villageState, fresh.villageState, static_cast<VillageType>(g.key));
    } else if (g.field == "animalState") {
      take(p.animalState, fresh.animalState, static_cast<AnimalType>(g.key));
    } else if (g.field == "pyramidInfo") {
      take(p.pyramidInfo, fresh.pyramidInfo, static_cast<Pyramid_Level>(g.key));
    } else if (g.field == "todayDailyQuest") {
      // AddNewRecordMaps sets up no daily quests, so there is no default to copy and the entry is
      // simply taken out.
      p.todayDailyQuest.Remove(static_cast<QuestType>(g.key));
      filled = "nothing (a new record draws its quests afresh)";
    }
    eng::Log::Warning("The stored player record has an empty slot in " + g.field + " [" + std::to_string(g.key) +
                      "]; it now holds " + filled + ", and everything else is kept as stored");
  }
}

}  // namespace

// Creates a new record when none is held but never reads the store, so LoadData has to run before
// the first call if the stored record is wanted.
PlayerStat& UserData::GetPlayerData() {
  if (!playerData) Initialize();
  return *playerData;
}

void UserData::Initialize() {
  // Current at once, so the property setters below already act on (and refresh for) it.
  playerData = std::make_unique<PlayerStat>();
  PlayerStat& p = *playerData;
  eng::Device& device = eng::GetDevice();
  // Read once, so that the last update time and the start day below come from the same moment,
  // even around midnight.
  const int64_t localNow = device.LocalNowTicks();

  p.currentPyramidLevel = Pyramid_Level::Pyramid_Level_1;
  p.SetCurrentGold(Ulimf());
  p.SetSecGold(Ulimf());
  p.SetCurrentSolar(Ulimf());
  p.SetCurrentGem(0);

  p.dailyQuestCount = Dictionary<QuestType, int32_t>();
  // Daily_Capture must be in this list: UpgradeRecord takes its absence as the mark of an older
  // record and would clear the explanation flags.
  for (QuestType q : {QuestType::Daily_Upgrade, QuestType::Daily_Gacha, QuestType::Daily_Animal, QuestType::Daily_Nile,
                      QuestType::Daily_Offline, QuestType::Daily_AutoTap, QuestType::Daily_ManualTap,
                      QuestType::Daily_Festival, QuestType::Daily_Complete, QuestType::Daily_Capture}) {
    p.dailyQuestCount.Add(q, 0);
  }

  p.isFirstGacha = true;
  p.buildQuestList = {0};
  p.upgradeQuestList.clear();
  p.todayDailyQuest = Dictionary<QuestType, DailyQuestInfo>();

  p.isDay = true;
  p.lastUpdateTime = DateTime(localNow, DateTimeKind::Local) - TimeSpan(0, 0, 1, 25);

  p.lastSolarSec = 0;
  p.isFirstNile = true;
  p.nileRewardType = RewardType::None;
  p.nileRewardCount = 0;
  p.isAdsGem = true;
  p.houseVillageCount = 1;
  p.houseTierUpCount = 0;
  p.lastAdsGemTime = DateTime();

  p.isFreeGacha = false;
  p.isAdsGacha = true;
  p.lastAdsGachaTime = DateTime();
  p.isAutoTap = false;
  // Only the day is kept, as its midnight in device local time.
  p.gameStartTime = DateTime(localNow, DateTimeKind::Local).Date();
  p.gameEndTime = DateTime();

  p.isLuxorBuff = false;
  p.luxorRemainTime = 0;
  p.isAllAnimal = false;
  p.nextSubscribedDay = DateTime();
  p.isTutorialClear = false;
  p.isGemSmallFirstBuy = p.isGemMediumFirstBuy = p.isGemLargeFirstBuy = p.isGemSpecialFirstBuy = false;
  p.isSubscribed = false;
  p.lastSubscribedDay = DateTime();
  p.isFirstAutoTap = false;
  p.isFirstLuxor = false;
  p.specialPackageAdsTime = DateTime();
  p.isAchievement_LookOnMyWorks = p.isAchievement_StepByStep = p.isAchievement_Billionaire =
      p.isAchievement_Millionaire = p.isAchievement_KingOfLogistics = false;

  AddNewRecordMaps(p);

  p.isVillageExplain = p.isSpecialExplain = p.isPyramidExplain = p.isDormantExplain = false;
  p.isAutoExplain = p.isLuxorExplain = p.isNileExplain = p.isAnimalListExplain = false;
  p.isRequestReview = false;

  // The list is optional, and its presence tells UpgradeRecord that the record already knows
  // pigeons. Five slots are made, of which 0 to 2 are open and 3 and 4 locked.
  p.homingPigeonList.emplace();
  for (int i = 0; i < 5; ++i) p.homingPigeonList->emplace_back(i < 3);
}

// ---- validity and upgrades ----

bool UserData::PassesValidityTest(const PlayerStat& record, bool requireTutorialClear) {
  // A starting building missing from its map counts as locked.
  auto villageLocked = [&](VillageType v) {
    const VillageState* s = record.villageState.Find(v);
    return !s || s->state == Building_Direction::Lock;
  };
  auto specialLocked = [&](SpecialBuildingType t) {
    const SpecialBuildingStat* s = record.specialBuildingState.Find(t);
    return !s || s->state == Building_Direction::Lock;
  };
  if (villageLocked(VillageType::Neo_Abydos) || villageLocked(VillageType::Luxor)) return false;
  if (specialLocked(SpecialBuildingType::PigeonHouse) || specialLocked(SpecialBuildingType::Hotel)) return false;
  if (requireTutorialClear && !record.isTutorialClear) return false;
  return true;
}

// Each step looks for the mark of an older record and removes that mark as it works, so a second
// run changes nothing. That lets LoadData call it on every stored record at each start.
void UserData::UpgradeRecord(PlayerStat& p) {
  const int level = static_cast<int>(p.currentPyramidLevel);

  // Daily_Capture came with the screen explanations: those records see the guide again.
  if (!p.dailyQuestCount.ContainsKey(QuestType::Daily_Capture)) {
    // Adding the key also ends this step for good; without it the explanation flags would be
    // cleared again at each load.
    p.dailyQuestCount.Add(QuestType::Daily_Capture, 0);
    p.isVillageExplain = p.isSpecialExplain = p.isPyramidExplain = p.isDormantExplain = false;
    p.isAutoExplain = p.isLuxorExplain = p.isNileExplain = p.isAnimalListExplain = false;
  }

  if (!p.homingPigeonList) {
    // Records from before pigeons: the slots the pyramid level would have opened by now.
    const int open = level < 3 ? 3 : level < 5 ? 4 : 5;
    p.homingPigeonList.emplace();
    for (int i = 0; i < 5; ++i) p.homingPigeonList->emplace_back(i < open);
  } else if (p.homingPigeonList->size() == 3) {
    // Three slots was the first pigeon release; the two new ones open with the pyramid.
    std::vector<HomingPigeon> five = std::move(*p.homingPigeonList);
    // The three stored pigeons keep their data and are only forced open. The two added slots
    // follow the level: at level 4 slot 3 opens and slot 4 stays locked, at level 5 both open.
    for (HomingPigeon& pigeon : five) pigeon.isUnlock = true;
    five.emplace_back(false);
    five.emplace_back(false);
    if (level >= 3) five[3].isUnlock = true;
    if (level >= 5) five[4].isUnlock = true;
    // The pigeons were moved out of the record above, so they must be put back or the list would
    // be lost.
    p.homingPigeonList = std::move(five);
  }

  // Records from before the attendance board kept no day number.
  if (p.attendanceCount == 0) p.attendanceCount = 1;
}

// ---- serialiser ----

std::vector<uint8_t> UserData::ObjectToByteArray(const PlayerStat& record) {
  std::string error;
  std::vector<uint8_t> bytes = PlayerStatCodec::Encode(record, &error);
  // An empty vector is the sign of failure for the callers, which test for it before making text.
  if (bytes.empty()) eng::Log::Error("The player record could not be serialised: " + error);
  return bytes;
}

std::unique_ptr<PlayerStat> UserData::ByteArrayToObject(std::span<const uint8_t> arrBytes, std::string* error) {
  PlayerStatCodec::Decoded d = PlayerStatCodec::Decode(arrBytes);
  // The reason is written only on failure, so a caller's string keeps its old content after a
  // success.
  if (!d && error) *error = d.error;
  // Filling happens where bytes become a record, so stored, pasted and cloud copies get it alike,
  // and before the validity test looks at the maps.
  if (d) FillGaps(*d.record, d.gaps);
  return std::move(d.record);
}

std::string UserData::ToStoredText(const PlayerStat& record) {
  std::vector<uint8_t> bytes = ObjectToByteArray(record);
  return bytes.empty() ? std::string() : Base64::Encode(bytes);
}

std::unique_ptr<PlayerStat> UserData::FromStoredText(std::string_view text, std::string* error) {
  // Checked before decoding, so an oversized text costs no further memory. The limit is 6,291,456
  // characters, about 4.7 million bytes once decoded, since four Base64 characters carry three
  // bytes; a text of exactly that length still passes.
  if (text.size() > kMaxStoredTextBytes) {
    if (error) *error = "the stored text is " + std::to_string(text.size()) + " bytes, more than a record can be";
    return nullptr;
  }
  std::optional<std::vector<uint8_t>> bytes = Base64::Decode(text);
  if (!bytes) {
    if (error) *error = "the stored text is not valid Base64";
    return nullptr;
  }
  return ByteArrayToObject(*bytes, error);
}

// ---- local store ----

namespace {

// Moves an unreadable stored text to a key of its own (flushed with the next save) and returns
// that key. The same text kept earlier is not kept twice.
std::string KeepAside(eng::Settings& s, const std::string& text) {
  // Walks the numbered keys until one is free or already holds this text. With a different text
  // under number 1 and number 2 unused, the text goes to number 2.
  for (int n = 1;; ++n) {
    std::string key = UserData::kUnreadableKeyPrefix + std::to_string(n);
    if (!s.HasKey(key)) {
      s.SetString(key, text);
      return key;
    }
    if (s.GetString(key) == text) return key;
  }
}

// A record key holding something that is not text (a blob, a number) or a text too large to be
// read is renamed whole to a key of its own before anything is written under it.
void KeepAsideUnreadableKinds(eng::Settings& s) {
  for (const char* key : {UserData::kGameDataKey, UserData::kBackupKey}) {
    if (!s.HasKey(key) || s.IsString(key)) continue;
    std::string aside;
    // The name starts empty, so the body runs at least once and tries number 1; it then goes on
    // until a name is unused. If number 1 is taken, the second pass yields number 2.
    for (int n = 1; aside.empty() || s.HasKey(aside); ++n) aside = UserData::kUnreadableKeyPrefix + std::to_string(n);
    // The reason for the log is worked out before the move, because it is looked up under the old
    // key.
    const auto skipped = s.SkippedKeys().find(key);
    const std::string what = skipped != s.SkippedKeys().end()
                                 ? std::to_string(skipped->second) + " bytes, more than can be read"
                             : s.IsInt(key) ? "a number, not a record text"
                                            : "not text (a blob or another kind)";
    s.MoveKey(key, aside);
    eng::Log::Error(std::string("The stored value under \"") + key + "\" is " + what + "; it is kept whole under \"" +
                    aside + "\"");
  }
}

}  // namespace

bool UserData::SaveData(bool isCloud, bool withLogin, std::function<void()> onSaveStart,
                        std::function<void()> onSaveSuccess, std::function<void()> onSaveFailed) {
  eng::Settings& settings = eng::GetSettings();
  // Before the record is loaded there is nothing of the player's to save; a brand-new record
  // written now would replace the stored one.
  if (!playerData) {
    eng::Log::Error("Saving skipped: no player record is loaded yet");
    if (onSaveFailed) onSaveFailed();
    return false;
  }
  // Encoded here once instead of through ToStoredText, because the cloud step needs the same
  // bytes.
  std::vector<uint8_t> bytes = ObjectToByteArray(*playerData);
  std::string text = bytes.empty() ? std::string() : Base64::Encode(bytes);
  bool stored = false;
  // Empty text means the record could not be encoded; the stored record and its backup then stay
  // as they are and the result is false.
  if (!text.empty()) {
    // The text being replaced becomes the backup only if it is known to be a good record; both
    // keys reach the disk in the same flush.
    const std::string previous = settings.GetString(kGameDataKey);
    // Say A is stored and known to be good, and B is being saved: A becomes the backup. Saving B
    // again unchanged leaves A there, because otherwise both keys would end up holding B.
    if (!previous.empty() && previous == lastGoodText_ && previous != text) settings.SetString(kBackupKey, previous);
    settings.SetString(kGameDataKey, text);
    // Has to come before Save, so that the play total reaches the disk together with the record it
    // belongs to.
    CountPlayedTime();
    stored = settings.Save();
    // A text counts as good only once it has been flushed; after a failed save the earlier good
    // text stays remembered.
    if (stored)
      lastGoodText_ = text;
    else
      eng::Log::Error("Saving the player record failed: " + settings.Error());
  }
  if (isCloud)
    CloudSave(std::move(bytes), text, withLogin, std::move(onSaveStart), std::move(onSaveSuccess),
              std::move(onSaveFailed));
  return stored;
}

bool UserData::ReplaceStoredRecord(eng::Settings& settings, const std::string& text, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  std::string why;
  // The decoded record serves only for the tests. The text itself is stored as given, and any
  // upgrade waits until LoadData reads it.
  std::unique_ptr<PlayerStat> record = FromStoredText(text, &why);
  if (!record) return fail("the record cannot be read: " + why);
  if (!PassesValidityTest(*record, true)) {
    return fail("the game would not keep this record: the tutorial is not finished or a starting building is locked");
  }
  // Stands after the tests, so that a refused text moves no keys.
  KeepAsideUnreadableKinds(settings);
  const std::string previous = settings.GetString(kGameDataKey);
  if (!previous.empty() && previous != text) {
    // The old text is judged by reading it, not by lastGoodText_, which describes the game's own
    // loaded settings and not necessarily the ones passed in.
    if (FromStoredText(previous))
      settings.SetString(kBackupKey, previous);
    else
      KeepAside(settings, previous);
  }
  settings.SetString(kGameDataKey, text);
  if (!settings.Save()) return fail("the settings file could not be written: " + settings.Error());
  return true;
}

void UserData::LoadData() {
  eng::Settings& settings = eng::GetSettings();
  KeepAsideUnreadableKinds(settings);
  const std::string text = settings.GetString(kGameDataKey);
  const std::string backup = settings.GetString(kBackupKey);
  std::unique_ptr<PlayerStat> record;
  // Cleared first, so that after a failed read the save at the end cannot take an old value for
  // proof that the stored text is good.
  lastGoodText_.clear();

  if (text.empty()) {
    eng::Log::Info("No Data");
    // With neither text present this is a first start: the new record stays in memory only and is
    // written by a later save. An empty main text with a backup goes on to try the backup.
    if (backup.empty()) {
      Initialize();
      return;
    }
  }
  if (!text.empty()) {
    std::string error;
    record = FromStoredText(text, &error);
    if (record) {
      lastGoodText_ = text;
    } else {
      std::string key = KeepAside(settings, text);
      eng::Log::Error("The stored player record could not be read (" + error + "); its text is kept under \"" + key +
                      "\"");
    }
  }
  // On this path lastGoodText_ stays empty, so the save at the end writes the recovered record
  // under the main key and leaves the backup as it was.
  if (!record && !backup.empty()) {
    std::string error;
    record = FromStoredText(backup, &error);
    if (record) {
      eng::Log::Warning(std::string("Continuing from the previous good player record (\"") + kBackupKey + "\")");
    } else {
      std::string key = KeepAside(settings, backup);
      eng::Log::Error("The previous player record could not be read either (" + error + "); its text is kept under \"" +
                      key + "\"");
    }
  }

  if (record) {
    playerData = std::move(record);
    // A readable record can still be turned down here. If it came from the main key, lastGoodText_
    // holds its text, so the save below turns it into the backup when the new record replaces it.
    if (!PassesValidityTest(*playerData, true)) {
      eng::Log::Info("The stored player record had not finished the start of the game; starting a new one");
      Initialize();
    }
  } else {
    eng::Log::Warning("Starting a new player record; the unreadable text stays kept");
    Initialize();
  }
  UpgradeRecord(*playerData);
  // Puts the upgraded or new record on disk at once, without touching the cloud.
  SaveData(false, false);
}

bool UserData::OverwriteData(std::span<const uint8_t> loadData, int64_t cloudPlayedSeconds) {
  std::string error;
  // Decoded into a local first, so the current record is not touched until both tests have passed.
  std::unique_ptr<PlayerStat> record = ByteArrayToObject(loadData, &error);
  if (!record) {
    eng::Log::Error("The cloud copy of the player record could not be read (" + error + "); nothing was changed");
    lastCloudFailure = CloudFailure::Unreadable;
    return false;
  }
  // A copy whose starting buildings are locked would replace the player's progress with a new
  // game, here and in the cloud: it is refused and the current record stays.
  if (!PassesValidityTest(*record, false)) {
    eng::Log::Warning("The cloud copy of the player record has not begun the game; nothing was changed");
    lastCloudFailure = CloudFailure::NotBegun;
    return false;
  }
  playerData = std::move(record);
  UpgradeRecord(*playerData);
  if (cloudPlayedSeconds > PlayedSeconds()) {
    // Moves playedCountedTo_ up to now before the total is overwritten, so seconds already played
    // in this run are not added on top of the cloud's. With 100 stored, 20 not yet counted and 500
    // in the cloud, the total becomes 500 and only later play adds to it.
    CountPlayedTime();
    eng::GetSettings().SetString(kPlayedSecondsKey, std::to_string(cloudPlayedSeconds));
  }
  // Reset before the save, because the cloud step started there may set a failure reason of its
  // own, which must not be wiped.
  lastCloudFailure = CloudFailure::None;
  SaveData(true, false);
  return true;
}

int64_t UserData::CountPlayedTime() {
  eng::Settings& s = eng::GetSettings();
  int64_t total = 0;
  try {
    // std::stoll throws on text that is not a number or does not fit, and the total then restarts
    // from 0; a negative number is raised to 0.
    total = std::max<int64_t>(0, std::stoll(s.GetString(kPlayedSecondsKey, "0")));
  } catch (const std::exception&) {
    total = 0;
  }
  const double now = eng::Time::realtimeSinceStartup;
  if (now < playedCountedTo_) playedCountedTo_ = now;  // a new clock (tests): nothing to add
  const auto whole = static_cast<int64_t>(now - playedCountedTo_);
  if (whole > 0) {
    total += whole;
    // Advances by the counted whole seconds, not to now, so the fraction is kept for next time.
    // With the mark at 10.0 and the clock at 12.7, two seconds are added, the mark becomes 12.0
    // and 0.7 stays uncounted.
    playedCountedTo_ += static_cast<double>(whole);
    s.SetString(kPlayedSecondsKey, std::to_string(total));
  }
  return total;
}

int64_t UserData::PlayedSeconds() {
  int64_t total = 0;
  try {
    total = std::max<int64_t>(0, std::stoll(eng::GetSettings().GetString(kPlayedSecondsKey, "0")));
  } catch (const std::exception&) {
    total = 0;
  }
  const double now = eng::Time::realtimeSinceStartup;
  // Same sum as CountPlayedTime, but nothing is stored and the mark stays put, so asking has no
  // side effect. With 100 stored, the mark at 12.0 and the clock at 15.9, the answer is 103.
  return total + (now > playedCountedTo_ ? static_cast<int64_t>(now - playedCountedTo_) : 0);
}

std::string UserData::CloudTimeText() {
  return DateTime(eng::GetDevice().LocalNowTicks(), DateTimeKind::Local).Format("yyyy/MM/dd HH:mm:ss");
}

namespace {

// The sign-in gate of cloud saving and loading: signed in (or a platform whose slots need no
// sign-in) goes on at once; signed out signs in first when asked to, else fails.
void AfterSignIn(bool withLogin, std::function<void()> go, std::function<void()> fail) {
  eng::GameServices* services = eng::GetGameServices();
  if (!services || services->IsSignedIn()) {
    go();
    return;
  }
  if (!withLogin) {
    // The reason is set before the callback runs, so the callback can already read it.
    UserData::lastCloudFailure = UserData::CloudFailure::NotSignedIn;
    fail();
    return;
  }
  // Both callbacks are moved into the handler, so they stay alive however late the sign-in
  // answers.
  services->SignIn([go = std::move(go), fail = std::move(fail)](bool ok) {
    if (ok) {
      go();
    } else {
      UserData::lastCloudFailure = UserData::CloudFailure::NotSignedIn;
      fail();
    }
  });
}

}  // namespace

// The bytes go to the platform's cloud slot "EgyptData" (engine's CloudSlots); a platform
// without slots only logs it.
void UserData::CloudSave(std::vector<uint8_t> byteArr, const std::string& /*gameData*/, bool withLogin,
                         std::function<void()> /*onSaveStart*/, std::function<void()> onSaveSuccess,
                         std::function<void()> onSaveFailed, bool overLongerPlay) {
  eng::CloudSlots* slots = eng::GetCloudSlots();
  if (!slots) {
    eng::Log::Info("Not Supported in editor");
    lastCloudFailure = CloudFailure::NoSlots;
    return;
  }
  auto failed = [onSaveFailed](CloudFailure why) {
    lastCloudFailure = why;
    if (onSaveFailed) onSaveFailed();
  };
  // The bytes sit behind a shared pointer so that copying these callbacks does not copy the whole
  // record, and so that the store step can move them out. After that move they are gone, so store
  // may run only once per call.
  auto write = [slots, bytes = std::make_shared<std::vector<uint8_t>>(std::move(byteArr)), onSaveSuccess, failed,
                overLongerPlay, withLogin] {
    // Built when the write begins, after any sign-in, so the save time and play total describe
    // that moment and not the one when saving was asked for.
    const eng::CloudSlots::SlotInfo info{CloudTimeText(), PlayedSeconds()};
    auto store = [slots, bytes, info, withLogin, onSaveSuccess, failed] {
      slots->Save(kCloudFileName, std::move(*bytes), info, withLogin, [onSaveSuccess, failed](bool ok) {
        if (!ok) {
          failed(CloudFailure::NotWritten);
          return;
        }
        lastCloudFailure = CloudFailure::None;
        if (onSaveSuccess) onSaveSuccess();
      });
    };
    if (overLongerPlay) {
      store();
      return;
    }
    // The cloud copy of a device that played longer is not replaced by a shorter game unasked.
    slots->Info(
        kCloudFileName, withLogin,
        [info, store, failed](eng::CloudSlots::SlotInfo there) {
          // Equal totals are written, so a device can renew its own copy: 500 there against 500
          // here goes through, 501 there is refused.
          if (there.playedSeconds <= info.playedSeconds) {
            store();
            return;
          }
          eng::Log::Warning("The cloud copy holds more play (" + std::to_string(there.playedSeconds) +
                            " s) than this record (" + std::to_string(info.playedSeconds) +
                            " s); it is kept and this one is not written");
          failed(CloudFailure::LongerPlayInCloud);
        },
        store);
  };
  AfterSignIn(withLogin, std::move(write), [failed] { failed(CloudFailure::NotSignedIn); });
}

// onLoadStart runs once the copy is known to be a record the game keeps, just before it replaces
// the current one (the caller stops what acts on the current record there).
void UserData::CloudLoad(const std::string& fileName, bool withLogin, std::function<void()> onLoadStart,
                         std::function<void()> onLoadSuccess, std::function<void()> onLoadFailed) {
  eng::CloudSlots* slots = eng::GetCloudSlots();
  if (!slots) {
    eng::Log::Info("Not Supported in editor");
    lastCloudFailure = CloudFailure::NoSlots;
    if (onLoadFailed) onLoadFailed();
    return;
  }
  auto read = [slots, fileName, withLogin, onLoadStart, onLoadSuccess, onLoadFailed] {
    slots->Read(
        fileName, withLogin,
        [onLoadStart, onLoadSuccess, onLoadFailed](std::vector<uint8_t> bytes, eng::CloudSlots::SlotInfo info) {
          if (onLoadStart) {
            // Runs the same decoding and the same test as OverwriteData below, so that onLoadStart
            // is not called for a copy about to be refused. The two places have to keep the same
            // conditions.
            auto record = ByteArrayToObject(bytes);
            if (record && PassesValidityTest(*record, false)) onLoadStart();
          }
          if (OverwriteData(bytes, info.playedSeconds)) {
            if (onLoadSuccess) onLoadSuccess();
          } else if (onLoadFailed) {
            // OverwriteData has already put the reason in lastCloudFailure, so only the callback
            // is left to run.
            onLoadFailed();
          }
        },
        [onLoadFailed] {
          lastCloudFailure = CloudFailure::Empty;
          if (onLoadFailed) onLoadFailed();
        });
  };
  AfterSignIn(withLogin, std::move(read), [onLoadFailed] {
    if (onLoadFailed) onLoadFailed();
  });
}

// ---- player settings beside the record ----

bool UserData::GetPushNotification() { return eng::GetSettings().GetString(kPushNotificationKey, "True") == "True"; }

void UserData::SetPushNotification(bool isNoti) {
  eng::Settings& s = eng::GetSettings();
  // The getter compares with exactly "True", so any other stored text reads as off, while a
  // missing key reads as on.
  s.SetString(kPushNotificationKey, isNoti ? "True" : "False");
  if (!s.Save()) eng::Log::Error("Saving the notification setting failed: " + s.Error());
}

// Here a missing key counts as not signed in, the opposite default to the notification setting.
bool UserData::GetSignIn() { return eng::GetSettings().GetString(kSignInKey, "False") == "True"; }

void UserData::SetSignIn(bool isSignIn) {
  eng::Settings& s = eng::GetSettings();
  s.SetString(kSignInKey, isSignIn ? "True" : "False");
  // Flushed at once, without waiting for the next record save; a failure is only logged, since the
  // setter returns nothing.
  if (!s.Save()) eng::Log::Error("Saving the sign-in setting failed: " + s.Error());
}
