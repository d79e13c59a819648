#pragma once
#include <cstdint>

// The short floating alerts (stored as 32-bit values).
enum class AlertType : int32_t {
  None = 0,
  LackOfGold = 1,
  LackOfSolar = 2,
  LackOfGoods = 3,
  Disable_Build = 4,
  Unusable = 5,
};
