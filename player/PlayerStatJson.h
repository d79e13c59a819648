#pragma once
// The player record as JSON, for support staff and for checking records field by field against
// other implementations. Compact, every field in declaration order: amounts as
// {"intList":[...],"remainder":"<decimal text>"}, date-times as {"ticks":N,"kind":K} (K the two
// kind bits), an absent date-time or list as null, enums as integers, maps as arrays of
// [key,value] in their stored order, floats as the shortest text that reads back as the same
// float ("-0" kept; "NaN", "Infinity", "-Infinity" as strings).
#include <string>

#include "player/PlayerStat.h"

class PlayerStatJson {
 public:
  static std::string ToJson(const PlayerStat& record);
  static std::string FloatText(float value);
};
