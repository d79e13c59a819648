/*
 * Checks Base64 against fixed pairs in both directions, a round trip of all 256 byte values, and
 * malformed text, for which Decode must return no value.
 */
#include "player/Base64.h"

#include <gtest/gtest.h>

namespace {

std::vector<uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

TEST(Base64, Rfc4648Vectors) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  for (auto [plain, encoded] : cases) {
    EXPECT_EQ(Base64::Encode(Bytes(plain)), encoded);
    auto back = Base64::Decode(encoded);
    ASSERT_TRUE(back) << encoded;
    EXPECT_EQ(*back, Bytes(plain));
  }
}

TEST(Base64, AllByteValuesRoundTripWithTheFullAlphabet) {
  std::vector<uint8_t> all(256);
  for (int i = 0; i < 256; ++i) all[i] = static_cast<uint8_t>(i);
  std::string text = Base64::Encode(all);
  EXPECT_NE(text.find('+'), std::string::npos);
  EXPECT_NE(text.find('/'), std::string::npos);
  EXPECT_EQ(Base64::Decode(text), all);
}

TEST(Base64, RejectsMalformedText) {
  // Zh== has the right length and padding, but h is 33, binary 100001, and its low four bits
  // belong to no byte; they must be zero, as in Zg==.
  for (const char* bad :
       {"Zg", "Zg=", "Zm9", "Z===", "Zg==Zg==", "Zm9v\n", "Zm 9v", "Zm9-", "Zm_v", "=Zm9", "Zh==", "Zm9=", "Zm=v"}) {
    EXPECT_FALSE(Base64::Decode(bad)) << bad;
  }
}

}  // namespace
