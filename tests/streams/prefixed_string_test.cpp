// Length-prefixed strings: the three prefix widths, their limits, and lengths
// that a damaged file may hold.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "Common/vornException.h"
#include "Common/vornMemoryStream.h"
#include "formats/prefixed_string.h"
#include "stream_helpers.h"

using streams_test::ReadStream;
using vornSDK::Common::CMemoryStream;
using vornSDK::Common::CNullPointerException;
using vornSDK::Common::IByteStream;
using vorn_tools::Bytes;

namespace {

using Reader = bool (IByteStream::*)(std::string&, uint32_t);
using Writer = void (*)(Bytes&, std::string_view, bool);

// Pairs the stream's reader with the matching writer, so that one test body covers the three
// widths.
struct Form {
  const char* name;
  Reader read;
  Writer write;
  // Bytes taken by the length in front of the text.
  uint32_t prefix;
};
const Form kForms[] = {
    {"8-bit", &IByteStream::ReadString8, &vorn_tools::PutString8, 1},
    {"16-bit", &IByteStream::ReadString16, &vorn_tools::PutString16, 2},
    {"32-bit", &IByteStream::ReadString32, &vorn_tools::PutString32, 4},
};

TEST(PrefixedString, RoundTripsThroughTheWriter) {
  // 254 bytes is the longest text an 8-bit prefix can hold with its NUL, because the stored length
  // counts the NUL: 254 + 1 = 255.
  const std::string texts[] = {"a", "abc", "ベル", std::string(254, 'x')};
  for (const auto& form : kForms) {
    for (const auto& text : texts) {
      SCOPED_TRACE(std::string(form.name) + " of " + std::to_string(text.size()) + " bytes");
      Bytes bytes;
      form.write(bytes, text, true);
      ASSERT_EQ(bytes.size(), form.prefix + text.size() + 1);
      CMemoryStream s = ReadStream(bytes);
      // A value left from before shows that the reader replaces the string and does not append to
      // it.
      std::string out = "old";
      EXPECT_TRUE((s.*form.read)(out, 255));
      EXPECT_EQ(out, text);
      EXPECT_EQ(s.GetRemaining(), 0u);
    }
  }
}

TEST(PrefixedString, StoredBytesAndTheirEnds) {
  struct Case {
    const char* what;
    Bytes stored;
    uint32_t maximum;
    bool ok;
    std::string text;
    // Position after the read. When the length is refused, only the prefix has been consumed; when
    // it is accepted, all the bytes it counts are, even if the text ends sooner: {4, 'a', 0, 'c',
    // 0} yields "a" but moves on by 5.
    uint32_t consumed;
  };
  const Case cases[] = {
      {"abc with its NUL", {4, 'a', 'b', 'c', 0}, 255, true, "abc", 5},
      {"text ends at the first NUL", {4, 'a', 0, 'c', 0}, 255, true, "a", 5},
      {"no NUL at all", {3, 'a', 'b', 'c'}, 255, true, "abc", 4},
      {"length over the maximum", {200, 'a'}, 100, false, "", 1},
      {"length at the maximum", {3, 'a', 'b', 0}, 3, true, "ab", 4},
      {"bytes missing", {5, 'a', 'b'}, 255, false, "", 1},
      {"no length", {}, 255, false, "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CMemoryStream s = ReadStream(c.stored);
    std::string out = "old";
    EXPECT_EQ(s.ReadString8(out, c.maximum), c.ok);
    // A failed read empties the string, so "old" must be gone in the failing cases too.
    EXPECT_EQ(out, c.text);
    EXPECT_EQ(s.Tell(), c.consumed);
  }
}

// A stored length of zero raises an exception instead of returning false, since even an empty text
// is stored with length 1 for its NUL. Callers that test only the result do not catch this case.
TEST(PrefixedString, ZeroLengthRaisesNull) {
  for (const auto& form : kForms) {
    SCOPED_TRACE(form.name);
    // The parentheses matter: this is a vector of prefix zero bytes, which is a length of zero in
    // the width under test.
    CMemoryStream s = ReadStream(Bytes(form.prefix, 0));
    std::string out;
    try {
      (s.*form.read)(out, 255);
      ADD_FAILURE() << "no exception";
    } catch (const CNullPointerException& e) {
      EXPECT_NE(std::string(e.what()).find("error : CNullPointerException\r\nnull\r\n"), std::string::npos);
    }
  }
  // The little-endian length 0x80000000 is negative as a signed number. It raises like zero does,
  // even though the maximum passed would admit it.
  CMemoryStream negative = ReadStream({0x00, 0x00, 0x00, 0x80, 'a'});
  std::string out;
  EXPECT_THROW(negative.ReadString32(out, 0xFFFFFFFFu), CNullPointerException);
}

TEST(PrefixedString, LengthBeyondTheStreamFailsWithoutAllocating) {
  // 2 GiB - 16 claimed with 3 bytes behind it: refused before any buffer.
  CMemoryStream s = ReadStream({0xF0, 0xFF, 0xFF, 0x7F, 'a', 'b', 'c'});
  std::string out = "old";
  // With the largest possible maximum, only the comparison with the bytes left in the stream can
  // refuse this length.
  EXPECT_FALSE(s.ReadString32(out, 0xFFFFFFFFu));
  EXPECT_EQ(out, "");
}

// The limit of 255 includes the NUL, so 254 characters pass and 255 do not.
TEST(PrefixedString, WriteString8Limits) {
  struct Case {
    size_t length;
    bool ok;
  };
  const Case cases[] = {{0, true}, {254, true}, {255, false}, {300, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    CMemoryStream s(0, GENERIC_READ | GENERIC_WRITE, CMemoryStream::GrowDouble);
    const std::string text(c.length, 'y');
    EXPECT_EQ(s.WriteString8(text.c_str(), 255), c.ok);
    // A length byte, the text and the NUL: 254 characters take 256 bytes. A refused text must
    // leave nothing behind, not even the length byte.
    EXPECT_EQ(s.GetSize(), c.ok ? c.length + 2 : 0u);
    if (c.ok) {
      EXPECT_EQ(s.GetBuffer()[0], c.length + 1);
      Bytes expected;
      vorn_tools::PutString8(expected, text);
      EXPECT_TRUE(std::equal(expected.begin(), expected.end(), s.GetBuffer().get()));
    }
  }
  Bytes tooLong;
  // The writer throws for the text length at which the stream's WriteString8 returns false.
  EXPECT_THROW(vorn_tools::PutString8(tooLong, std::string(255, 'z')), std::length_error);
}

}  // namespace
