// libFuzzer target for the lean record reader: it must never crash, never take bytes the
// general reader refuses, and never read them differently. Not part of the normal build
// (cmake --build <dir> --target player_record_fuzz), run by hand with a corpus of records:
//   player_record_fuzz -max_total_time=60 <corpus-dir>
// (Named .cc so that the test executable's glob of *.cpp leaves it out.)
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "player/PlayerStatCodec.h"
#include "player/PlayerStatJson.h"
#include "player/PlayerStatReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> in(data, size);
  auto lean = PlayerStatReader::Read(in);
  auto general = PlayerStatCodec::DecodeGeneral(in);
  if (lean && !general) std::abort();
  if (lean && PlayerStatJson::ToJson(*lean) != PlayerStatJson::ToJson(*general.record)) std::abort();
  if (lean && PlayerStatCodec::Encode(*lean).empty()) std::abort();
  return 0;
}
