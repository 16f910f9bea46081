// Scrambled table values: the stored forms, the per-value index, texts and
// damaged lengths.
#include <gtest/gtest.h>

#include "Common/vornException.h"
#include "Common/vornTableReader.h"
#include "formats/scrambled_values.h"
#include "stream_helpers.h"

using streams_test::ReadStream;
using vornSDK::Common::CNullPointerException;
using vorn_tools::Bytes;
using vorn_tools::ScrambledWriter;
namespace sdk = vornSDK::Common;

namespace {

// A stored byte is the value inverted and then rotated left by its index within the value. 0x1234
// is stored low byte first: 0x34 inverts to 0xCB at index 0; 0x12 inverts to 0xED and, rotated by
// 1, becomes 0xDB.
TEST(TableReader, StoredForms) {
  {
    auto s = ReadStream({0xFF});
    uint8_t v = 1;
    ASSERT_TRUE(sdk::ReadScrambledU8(s, v));
    EXPECT_EQ(v, 0);
  }
  {
    auto s = ReadStream({0xCB, 0xDB});
    uint16_t v = 0;
    ASSERT_TRUE(sdk::ReadScrambledU16(s, v));
    EXPECT_EQ(v, 0x1234);
    EXPECT_EQ(ScrambledWriter().U16(0x1234).Data(), (Bytes{0xCB, 0xDB}));
  }
  {
    // Each value starts again at index 0.
    auto s = ReadStream({0xFE, 0xFE});
    uint8_t a = 0, b = 0;
    ASSERT_TRUE(sdk::ReadScrambledU8(s, a));
    // If the index ran on from the first value, this 0xFE would be undone at index 1 and come out
    // as 0x80 instead of 1.
    ASSERT_TRUE(sdk::ReadScrambledU8(s, b));
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
  }
  {
    // abc without NUL: length at indexes 0-3, text at 4, 5, 6.
    Bytes stored = ScrambledWriter().U32(3).Data();
    for (unsigned i = 0; i < 3; ++i) stored.push_back(vorn_tools::ScrambleByte(static_cast<uint8_t>('a' + i), 4 + i));
    // The bytes put together by hand must equal the writer's, so the reader below is tested
    // against the format and not just against its own counterpart.
    EXPECT_EQ(stored, ScrambledWriter().String("abc", false).Data());
    auto s = ReadStream(stored);
    std::string text;
    ASSERT_TRUE(sdk::ReadScrambledString(s, text));
    EXPECT_EQ(text, "abc");
  }
}

// Mixed widths in one row show that each reader consumes exactly its own bytes: one byte too many
// or too few would spoil the values behind it. The text of 300 bytes takes the index past 255.
TEST(TableReader, RoundTripOfARow) {
  const Bytes row = ScrambledWriter()
                        .U8(0xA5)
                        .U16(0xBEEF)
                        .U32(0xDEADBEEF)
                        .I32(-2)
                        .String("炎の剣")
                        .String(std::string(300, 'q'))
                        .Take();
  auto s = ReadStream(row);
  uint8_t u8 = 0;
  uint16_t u16 = 0;
  // There is no signed reader in use here; -2 is read as 0xFFFFFFFE and cast back for the
  // comparison.
  uint32_t u32 = 0, i32 = 0;
  std::string a, b;
  // The && chain reads strictly from left to right, which must be the order in which the row was
  // written.
  ASSERT_TRUE(sdk::ReadScrambledU8(s, u8) && sdk::ReadScrambledU16(s, u16) && sdk::ReadScrambledU32(s, u32) &&
              sdk::ReadScrambledU32(s, i32) && sdk::ReadScrambledString(s, a) && sdk::ReadScrambledString(s, b));
  EXPECT_EQ(u8, 0xA5);
  EXPECT_EQ(u16, 0xBEEF);
  EXPECT_EQ(u32, 0xDEADBEEFu);
  EXPECT_EQ(static_cast<int32_t>(i32), -2);
  EXPECT_EQ(a, "炎の剣");
  EXPECT_EQ(b, std::string(300, 'q'));
  EXPECT_EQ(s.GetRemaining(), 0u);
  EXPECT_FALSE(sdk::ReadScrambledU8(s, u8));
}

// Lengths that are zero or have the top bit set raise an exception, while lengths that merely
// exceed the bytes left return false.
TEST(TableReader, DamagedTextLengths) {
  struct Case {
    const char* what;
    uint32_t length;
    size_t bytesBehind;
    bool raisesNull;
  };
  const Case cases[] = {
      {"zero", 0, 4, true},
      {"top bit set", 0x80000000u, 4, true},
      {"longer than the stream", 0x7FFFFFF0u, 4, false},
      {"one byte short", 5, 4, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes stored = ScrambledWriter().U32(c.length).Take();
    // Only the length is scrambled here. The filler's content does not matter, because the read
    // must end before the text is used.
    stored.resize(stored.size() + c.bytesBehind, 0x20);
    auto s = ReadStream(stored);
    std::string text = "unchanged";
    if (c.raisesNull) {
      EXPECT_THROW(sdk::ReadScrambledString(s, text), CNullPointerException);
    } else {
      EXPECT_FALSE(sdk::ReadScrambledString(s, text));
      // Unlike ReadString8, which empties its string on failure, this reader leaves the caller's
      // text as it was.
      EXPECT_EQ(text, "unchanged");
    }
  }
  Bytes empty;
  // Without a NUL an empty text would be stored with length 0, the value on which the reader
  // raises, so the writer refuses it.
  EXPECT_THROW(vorn_tools::PutScrambledString(empty, "", false), std::length_error);
}

}  // namespace
