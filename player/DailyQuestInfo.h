#pragma once
#include "core/DateTime.h"

// One daily quest drawn for a day.
class DailyQuestInfo {
 public:
  bool isClear = false;
  bool isRewarded = false;
  DateTime requestDay;

  DailyQuestInfo() = default;
  explicit DailyQuestInfo(DateTime day) : requestDay(day) {}
  bool operator==(const DailyQuestInfo&) const = default;
};
