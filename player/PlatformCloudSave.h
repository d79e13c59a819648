#pragma once
// What the game knows of the cloud slot during a run: whether a copy exists, when it was saved
// and how much play it holds, refreshed by every sign-in, cloud save and information request.
// The slot itself is the engine's (eng::CloudSlots); saving and loading the record go through
// UserData::CloudSave and CloudLoad.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/DateTime.h"

class PlatformCloudSave {
 public:
  static PlatformCloudSave& GetInstance();
  static void ResetStatics();

  DateTime lastSaveTime;
  bool isExistSaveData = false;
  int64_t cloudPlayedSeconds = 0;

  // Asks the slot about its copy: a copy → isExistSaveData, lastSaveTime (a copy without a
  // readable time counts as saved ten days ago), loadSuccess; none (or no slots, or signed out)
  // → isExistSaveData false, loadFailed. Missing callbacks are skipped.
  void GetIsGameData(const std::string& fileName, std::function<void()> loadSuccess, std::function<void()> loadFailed);

  // A save time written by any device: "yyyy/MM/dd HH:mm:ss" first, then the other usual forms
  // (dashes or dots, a 'T', month first, no seconds). nullopt when none fits.
  static std::optional<DateTime> ParseSaveTime(std::string_view text);
  // The cloud time text of the settings window, "yyyy/MM/dd HH:mm:ss".
  std::string LastSaveTimeText() const { return lastSaveTime.Format("yyyy/MM/dd HH:mm:ss"); }
};
