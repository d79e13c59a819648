#pragma once
// Enumerations shared across the game. Their numbers are part of the stored player record
// (every enum is kept as its 32-bit value), so a value never changes once released.
#include <cstdint>

enum class SpecialBuildingType : int32_t {
  None = -1,
  PigeonHouse = 0,
  Hotel = 1,
  TutankHamen = 2,
  Store = 3,
  LuxorTemple = 4,
  AbuSimbel = 5,
  Bank = 6,
  Eduf = 7,
  Karnak = 8,
  Sphinx = 9,
  Ra = 10,
  Count = 11,
};

enum class VillageType : int32_t {
  None = -1,
  Neo_Abydos = 0,
  Luxor = 1,
  Elephantine = 2,
  Memphis = 3,
  Nekhen = 4,
  Iunu = 5,
  Shedet = 6,
  Akhetaten = 7,
  Zawty = 8,
  Khemri = 9,
  Count = 10,
};

enum class AnimalType : int32_t {
  None = -1,
  Cat = 0,
  Cow = 1,
  Dog_GreatDane = 2,
  Wolf = 3,
  Horse = 4,
  Giraffe = 5,
  Elephant = 6,
  Crocodile = 7,
  Count = 8,
};

enum class AnimalSize : int32_t { Small = 0, Normal = 1, Big = 2 };

enum class RewardType : int32_t {
  None = 0,
  Gold = 1,
  Solar = 2,
  Gem = 3,
  Opet = 4,  // time festival
  Auto = 5,  // auto-tap
  Ticket = 6,
};

// Build state of every village and special building; it only ever moves forward.
enum class Building_Direction : int32_t { Lock = 0, Buildable = 1, Build_Complete = 2 };

enum class Pyramid_Level : int32_t {
  None = -1,
  Pyramid_Level_1 = 0,
  Pyramid_Level_2 = 1,
  Pyramid_Level_3 = 2,
  Pyramid_Level_4 = 3,
  Pyramid_Level_5 = 4,
  Pyramid_Level_6 = 5,
  Pyramid_Level_7 = 6,
  Pyramid_Level_8 = 7,
  Count = 8,
};

enum class ToastType : int32_t {
  None = 0,
  Pyramid_Upgrade = 1,
  Village_Build = 2,
  Village_Upgrade = 3,
  Special_Build = 4,
  Special_Upgrade = 5,
  Pyramid_MaxLevel = 6,
  Village_MaxLevel = 7,
  Special_MaxLevel = 8,
};

enum class QuestType : int32_t {
  Daily_Upgrade = 0,
  Daily_Gacha = 1,
  Daily_Animal = 2,
  Daily_Nile = 3,
  Daily_Offline = 4,
  Daily_AutoTap = 5,
  Daily_ManualTap = 6,
  Daily_Festival = 7,
  Daily_Capture = 8,
  Daily_Complete = 9,
  Pyramid_Upgrade = 10,
  Special_Build = 11,
  Village_Build = 12,
  Special_Upgrade = 13,
  Village_Add_Level = 14,
};

enum class QuestCategorize : int32_t { None = 0, Daily = 1, Build = 2, Upgrade = 3 };
