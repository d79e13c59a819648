#pragma once
// Fixed values the game sets once at start.
#include <cstdint>
#include <string_view>

#include "core/Decimal.h"

struct Rgba32 {
  uint8_t r = 0, g = 0, b = 0, a = 255;
  constexpr float R() const { return r / 255.0f; }
  constexpr float G() const { return g / 255.0f; }
  constexpr float B() const { return b / 255.0f; }
  constexpr float A() const { return a / 255.0f; }
  friend constexpr bool operator==(const Rgba32&, const Rgba32&) = default;
};

class Constants_ {
 public:
  // Big number: base of one digit group, step of the displayed amount, unit letters.
  static constexpr int Range = 1000;
  static constexpr Decimal ShownRange = Decimal::FromBits(1, 0, 0, 2u << Decimal::ScaleShift);  // 0.01
  static constexpr int ASCII_Alphabet = 65;                                                     // 'A'
  static constexpr int ASCII_Alphabet_Range = 90;                                               // 'Z'
  static constexpr int Alphabet_Amount = 26;

  static constexpr int villageDesignLevelNum = 9;
  static constexpr float iconDefaultScale = 0.018f;
  static constexpr float fxTime = 2.0f;  // seconds between floating production figures
  static constexpr std::string_view CloudFileName = "EgyptData";

  static constexpr Rgba32 notEnoughMoneyColor{255, 101, 90, 255};
  static constexpr Rgba32 buildCompletedNameColor{23, 217, 32, 255};
  static constexpr Rgba32 buildableNameColor{255, 47, 47, 255};
  static constexpr Rgba32 productIncreaseColor{13, 255, 0, 255};
  static constexpr Rgba32 buildTextColor{159, 80, 14, 255};
};
