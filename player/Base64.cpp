/*
 * Converts bytes to Base64 text and back, three bytes to four characters at a time through a
 * 24-bit number. Decode looks characters up in a table built at compile time.
 */
#include "player/Base64.h"

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Sextet of each byte, -1 for bytes outside the alphabet.
struct DecodeTable {
  int8_t v[256] = {};
  constexpr DecodeTable() {
    for (int i = 0; i < 256; ++i) v[i] = -1;
    for (int i = 0; i < 64; ++i) v[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
  }
};
constexpr DecodeTable kDecode;

}  // namespace

std::string Base64::Encode(std::span<const uint8_t> bytes) {
  // Rounds up to whole groups and fills them with '=', so the tail below writes just its real
  // characters.
  std::string out((bytes.size() + 2) / 3 * 4, '=');
  char* o = out.data();
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3, o += 4) {
    const uint32_t n = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
    o[0] = kAlphabet[n >> 18];
    o[1] = kAlphabet[(n >> 12) & 63];
    o[2] = kAlphabet[(n >> 6) & 63];
    o[3] = kAlphabet[n & 63];
  }
  const size_t rest = bytes.size() - i;
  if (rest > 0) {
    // The absent bytes count as zero: the single byte 0x4D gives the sextets 19 and 16, so "TQ==".
    uint32_t n = uint32_t{bytes[i]} << 16;
    if (rest == 2) n |= uint32_t{bytes[i + 1]} << 8;
    o[0] = kAlphabet[n >> 18];
    o[1] = kAlphabet[(n >> 12) & 63];
    if (rest == 2) o[2] = kAlphabet[(n >> 6) & 63];
  }
  return out;
}

std::optional<std::vector<uint8_t>> Base64::Decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::vector<uint8_t> out;
  out.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    // Padding counts in the last group alone; elsewhere '=' maps to -1 and fails. Empty text
    // decodes to an empty vector.
    int pad = 0;
    if (i + 4 == text.size()) {
      if (text[i + 3] == '=') pad = 1;
      if (pad && text[i + 2] == '=') pad = 2;
    }
    uint32_t n = 0;
    for (int k = 0; k < 4; ++k) {
      int s = 0;
      if (k < 4 - pad) {
        s = kDecode.v[static_cast<uint8_t>(text[i + k])];
        if (s < 0) return std::nullopt;
      }
      n = (n << 6) | static_cast<uint32_t>(s);
    }
    // Bits below the last whole byte must be zero, or two texts would decode to the same bytes.
    if (pad == 1 && (n & 0xFF) != 0) return std::nullopt;
    // "TR==" gives 0x4D1000 and is refused, while "TQ==" gives 0x4D0000 and passes.
    if (pad == 2 && (n & 0xFFFF) != 0) return std::nullopt;
    out.push_back(static_cast<uint8_t>(n >> 16));
    if (pad < 2) out.push_back(static_cast<uint8_t>(n >> 8));
    if (pad < 1) out.push_back(static_cast<uint8_t>(n));
  }
  return out;
}
