#pragma once
// The game's analytics events. Nothing leaves the machine: each event is one JSON line in
// "analytics.jsonl" beside the settings file (the time in UTC, the event name, its parameters and
// whether the advert network's own service would also have had it). The player can stop them in
// the settings window ("AnalyticsEnabled"); a line that cannot be written is dropped with a log
// line and never stops the game.
#include <string>
#include <utility>
#include <vector>

#include "core/GameTypes.h"

class AnalyticsManager {
 public:
  static void GemSpendItem(const std::string& items);
  static void AdTypeLogEvent(const std::string& adsType);
  static void TutorialStartLogEvent();
  static void TutorialEndLogEvent();
  static void QuestClearLogEvent(int index);
  static void AnimalLogEvent(AnimalType type, int level);
  static void Achievement(const std::string& achievementName);
  static void HomingPigeon(int count);

  // The switch in the settings (on unless the player turned it off).
  static bool Enabled();
  static void SetEnabled(bool on);
  // Where the lines go (empty when the settings live in memory only).
  static std::string FilePath();

  using Params = std::vector<std::pair<std::string, std::string>>;
  // One event; `numbers` are written as JSON numbers.
  static void Send(const std::string& name, const Params& params = {}, bool secondService = false,
                   bool numbers = false);

  static constexpr const char* kEnabledKey = "AnalyticsEnabled";
};
