// Narrow literals are compiled to Shift_JIS, so that texts written in the
// sources match the bytes of the data files byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct LiteralCase {
  const char* literal;
  std::vector<unsigned> bytes;
};

TEST(LiteralCodePage, SystemTextsAreShiftJis) {
  const LiteralCase cases[] = {
      {"ベル", {0x83, 0x78, 0x83, 0x8B}},
      {"ソ", {0x83, 0x5C}},  // second byte is the backslash
      {"表示", {0x95, 0x5C, 0x8E, 0xA6}},
      {"はい", {0x82, 0xCD, 0x82, 0xA2}},
      {"ＭＳ ゴシック", {0x82, 0x6C, 0x82, 0x72, 0x20, 0x83, 0x53, 0x83, 0x56, 0x83, 0x62, 0x83, 0x4E}},
      {"a\\b", {0x61, 0x5C, 0x62}},
  };
  for (const auto& c : cases) {
    std::vector<unsigned> actual;
    for (const unsigned char ch : std::string(c.literal)) actual.push_back(ch);
    EXPECT_EQ(actual, c.bytes) << "literal " << c.literal;
  }
}

TEST(LiteralCodePage, HalfWidthKatakanaIsOneByte) {
  EXPECT_EQ(std::string("ｱ").size(), 1u);
  EXPECT_EQ(static_cast<unsigned char>(std::string("ｱ")[0]), 0xB1u);
}

}  // namespace
