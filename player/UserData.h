#pragma once
// Holder of the one current player record, and its local store in the stored settings.
//
// The record is stored as Base64 text under "GameData". Beside it the last good record is kept
// under "GameDataBackup" (written in the same flush), and a stored text that cannot be read is
// never dropped: it is moved to "GameDataUnreadable<n>" before anything else is written.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameTypes.h"
#include "engine/Event.h"
#include "player/PlayerStat.h"

namespace eng {
class Settings;
}

class UserData {
 public:
  using PlayerStat = ::PlayerStat;

  // What the record tells the game: each property change, after the value is stored. The classes
  // that react (HUD, toast, quests, game services, analytics) subscribe to what they need.
  struct Events {
    eng::Event<> currentGoldChanged;
    eng::Event<> currentSolarChanged;
    eng::Event<> secGoldChanged;
    eng::Event<> currentGemChanged;
    // Achievements reached through the per-second gold; the record flag is already set.
    eng::Event<> millionaireReached;
    eng::Event<> billionaireReached;
    // One more event counted towards today's daily quest of this type. While nobody listens (no
    // quest controller) nothing is counted.
    eng::Event<QuestType, bool /*isSetting*/> dailyQuestCounted;
    // A pigeon's reward was taken; the new pigeon reward count.
    eng::Event<int32_t> pigeonRewardTaken;
  };
  static Events events;

  // Start state of every static of the holder: no record, no listeners (tests).
  static void ResetStatics();

  // Stored-settings keys of this holder.
  static constexpr const char* kGameDataKey = "GameData";
  static constexpr const char* kBackupKey = "GameDataBackup";
  static constexpr const char* kUnreadableKeyPrefix = "GameDataUnreadable";
  static constexpr const char* kPushNotificationKey = "PushNotification";
  static constexpr const char* kSignInKey = "SignIn";
  static constexpr const char* kCloudFileName = "EgyptData";
  // Seconds of play this device's record holds, beside it in the settings (the record's own
  // fields stay as older records and other devices know them). It only grows: each save adds
  // the time played since the last one, and taking over a cloud copy keeps the larger total.
  static constexpr const char* kPlayedSecondsKey = "PlayedSeconds";

  // The current record; replaced as a whole by Initialize and by loading. Never null after
  // Initialize or LoadData.
  static std::unique_ptr<PlayerStat> playerData;
  static PlayerStat& GetPlayerData();

  // A brand-new record, made current at once so that the setters already act on it. Saves nothing.
  static void Initialize();

  // Serialises the record, stores its text under "GameData" (keeping the previous good text as
  // the backup) and flushes; then, if isCloud, hands the same bytes to CloudSave. Returns false
  // when the local store failed (the failure is logged; the cloud step still runs).
  static bool SaveData(bool isCloud = false, bool withLogin = false, std::function<void()> onSaveStart = {},
                       std::function<void()> onSaveSuccess = {}, std::function<void()> onSaveFailed = {});
  // Reads the stored record at start, tests, upgrades and saves it (or starts a new one).
  static void LoadData();
  // Makes a record from cloud bytes current, upgrades it and saves it locally and to the cloud.
  // Bytes that cannot be read change nothing and return false.
  // cloudPlayedSeconds: the play the copy holds (the local total becomes at least that).
  static bool OverwriteData(std::span<const uint8_t> loadData, int64_t cloudPlayedSeconds = 0);

  // Writes the bytes to the cloud slot with the save time (device local, "yyyy/MM/dd HH:mm:ss")
  // and the played total. A slot holding a copy with more play than this one (another device
  // played longer) is left as it is and the save fails, unless overLongerPlay (the player was
  // asked and chose to replace it). Signed out: withLogin signs in first, else it fails at once.
  static void CloudSave(std::vector<uint8_t> byteArr, const std::string& gameData, bool withLogin,
                        std::function<void()> onSaveStart, std::function<void()> onSaveSuccess,
                        std::function<void()> onSaveFailed, bool overLongerPlay = false);
  static void CloudLoad(const std::string& fileName, bool withLogin, std::function<void()> onLoadStart,
                        std::function<void()> onLoadSuccess, std::function<void()> onLoadFailed);

  // The serialiser in both directions. ByteArrayToObject gives nullptr and the reason in *error
  // for bytes that are not a readable record.
  static std::vector<uint8_t> ObjectToByteArray(const PlayerStat& record);
  static std::unique_ptr<PlayerStat> ByteArrayToObject(std::span<const uint8_t> arrBytes, std::string* error = nullptr);
  // The stored text form (Base64 of the bytes), read exactly as LoadData reads "GameData".
  static std::string ToStoredText(const PlayerStat& record);
  static std::unique_ptr<PlayerStat> FromStoredText(std::string_view text, std::string* error = nullptr);

  // The start-up validity test: the four starting buildings are not locked and, for a local
  // record, the tutorial is finished. A cloud copy is not held to the tutorial condition.
  static bool PassesValidityTest(const PlayerStat& record, bool requireTutorialClear);
  // Brings a record written by an older version up to date, in release order.
  static void UpgradeRecord(PlayerStat& record);

  // Puts a record text from outside (a copy pasted from another device) into a settings file as
  // the stored record, after reading and testing it exactly as LoadData would. The record it
  // replaces becomes the backup (an unreadable one is kept aside instead), all in one flush.
  // Returns false with the reason in *error, changing nothing, when the text is refused.
  static bool ReplaceStoredRecord(eng::Settings& settings, const std::string& text, std::string* error);

  // Why the last cloud save or load failed (None after a success).
  enum class CloudFailure { None, NoSlots, NotSignedIn, Empty, Unreadable, NotBegun, LongerPlayInCloud, NotWritten };
  static CloudFailure lastCloudFailure;
  // The played total, this run's time not yet stored included.
  static int64_t PlayedSeconds();
  // The device's local time as a cloud copy's save time, "yyyy/MM/dd HH:mm:ss".
  static std::string CloudTimeText();

  static bool GetPushNotification();
  static void SetPushNotification(bool isNoti);
  static bool GetSignIn();
  static void SetSignIn(bool isSignIn);

  // Longest stored text LoadData will try to decode; anything longer is kept aside unread.
  static constexpr size_t kMaxStoredTextBytes = 6 * 1024 * 1024;

 private:
  // Text of "GameData" as last read successfully or written by us; only such a text becomes the
  // backup, never an unreadable one.
  static std::string lastGoodText_;
  // realtimeSinceStartup when the played total was last brought up to date.
  static double playedCountedTo_;
  // Adds the time since playedCountedTo_ to the stored total (in memory; the caller flushes).
  static int64_t CountPlayedTime();
};
