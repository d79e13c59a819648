#pragma once
// Reads a player record straight from binary-formatter bytes into the record, without the
// general object document: loading, cloud take-over and the save tool all pass through here.
//
// It knows only the record kinds and shapes player records are made of, and gives up (nullptr)
// on anything else, on any fault and past any bound; the caller then reads the bytes the general
// way, which gives the verdict and names the problem. When it does give a record, that record
// is the one the general reader and record mapping give for the same bytes (the tests compare
// the two on the peer's records and on damaged ones).
#include <cstdint>
#include <memory>
#include <span>

#include "player/PlayerStat.h"

class PlayerStatReader {
 public:
  static std::unique_ptr<PlayerStat> Read(std::span<const uint8_t> bytes);
};
