#pragma once
// Writes the player record straight to binary-formatter bytes, without building the general
// object document first: the game saves after every meaningful change, so this path is kept
// lean. It gives exactly the bytes the general document writer gives for the same record (the
// tests hold the two side by side), in .NET's own order and numbering.
#include <cstdint>
#include <vector>

#include "player/PlayerStat.h"

class PlayerStatWriter {
 public:
  static std::vector<uint8_t> Write(const PlayerStat& record);
};
