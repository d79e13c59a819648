#pragma once
// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks): the stored record's text form.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class Base64 {
 public:
  static std::string Encode(std::span<const uint8_t> bytes);
  // Strict: only the alphabet, padding to a multiple of 4, zero pad bits. nullopt on any fault.
  static std::optional<std::vector<uint8_t>> Decode(std::string_view text);
};
