// Formatting, replacement, Shift_JIS splitting, pack names and number parsing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Common/vornString.h"

using namespace vornSDK::Common;

namespace {

// Declared apart from the definition because GCC refuses the attribute there. It lets the compiler
// check the arguments from the third on against the format.
std::size_t Format(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Hands its arguments to FormatStringV as a va_list and passes on the result, which is the size of
// the buffer that sufficed and not the length of the text.
std::size_t Format(std::string& out, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const std::size_t size = FormatStringV(out, format, args);
  va_end(args);
  return size;
}

// The buffer starts at 256 and must also hold the closing zero: 255 characters fit, 256 need 512.
// For 5000 the size goes through 512, 1024, 2048 and 4096 to 8192.
TEST(FormatString, BufferDoublesUntilTheTextFits) {
  struct Case {
    std::size_t length;
    std::size_t bufferSize;
  };
  const Case cases[] = {{0, 256}, {255, 256}, {256, 512}, {511, 512}, {1000, 1024}, {5000, 8192}};
  for (const auto& c : cases) {
    const std::string text(c.length, 'x');
    std::string out = "old contents";
    EXPECT_EQ(Format(out, "%s", text.c_str()), c.bufferSize) << c.length;
    EXPECT_EQ(out, text) << c.length;
  }
}

// A formatting pass uses up its va_list, so each retry needs a fresh copy. The text here has 3 +
// 600 + 11 = 614 characters and fails at 256 and 512 before it fits in 1024; a continued list
// would give %d the wrong argument.
TEST(FormatString, EveryRetryReadsTheArgumentsFromTheStart) {
  const std::string wide(600, 'w');
  std::string out;
  Format(out, "%d|%s|%lu", -7, wide.c_str(), static_cast<unsigned long>(4000000000u));
  EXPECT_EQ(out, "-7|" + wide + "|4000000000");
}

TEST(FormatString, MakeStringAndFormatString) {
  EXPECT_EQ(MakeString("%s %s(%lu)", "exception CatchHandler", "a.cpp", 12ul),
            "exception CatchHandler a.cpp(12)");
  EXPECT_EQ(MakeString("%s", std::string(1000, 'q').c_str()), std::string(1000, 'q'));
  std::string out = "replaced";
  // The width of 4 includes the sign, so two zeros are filled in between the sign and the digit.
  FormatString(out, "%04ld", -5l);
  EXPECT_EQ(out, "-005");
}

// The search goes on behind the inserted text. That is why "aaaa" with "aa" to "a" gives "aa", and
// why "x" to "xx" comes to an end although the replacement contains the search text.
TEST(ReplaceString, Cases) {
  struct Case {
    const char* source;
    const char* search;
    const char* replacement;
    const char* expected;
  };
  const Case cases[] = {
      {"a\r\nb\r\n", "\r\n", "\n", "a\nb\n"},
      {"aaaa", "aa", "a", "aa"},          // never overlapping, not searched again
      {"abc", "x", "y", "abc"},
      {"", "x", "y", ""},
      {"C:\\a\\b", "\\", "?", "C:?a?b"},
      {"xyx", "x", "xx", "xxyxx"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReplaceString(c.source, c.search, c.replacement), c.expected) << c.source;
  }
}

TEST(DateString, FieldsAndFailedConversion) {
  std::tm time{};
  // std::tm counts years from 1900 and months from 0, so 104 and 0 stand for 2004 and January; the
  // other fields are printed as they are.
  time.tm_year = 104;
  time.tm_mon = 0;
  time.tm_mday = 9;
  time.tm_hour = 7;
  time.tm_min = 5;
  time.tm_sec = 3;
  EXPECT_EQ(FormatDateString(&time, true), "2004/01/09 07:05:03");
  EXPECT_EQ(FormatDateString(&time, false), "2004/01/09");
  // A null time, as the C runtime returns for a failed conversion, gives zeros in the same layout,
  // so the length stays the same.
  EXPECT_EQ(FormatDateString(nullptr, true), "0000/00/00 00:00:00");
  EXPECT_EQ(FormatDateString(nullptr, false), "0000/00/00");
  // The current time cannot be compared, but the length can: 10 for the date, 1 for the space and
  // 8 for the time.
  EXPECT_EQ(GetDateString(true).size(), 19u);
  EXPECT_EQ(GetDateString(false).size(), 10u);
}

TEST(ErrorText, UnknownCodeFallsBack) {
  EXPECT_EQ(GetErrorText(0x7FFFFFF0u), "Unknown Error");
  // The wording comes from the system and may depend on its language, so the test asks only for
  // some text other than the fallback.
  const std::string known = GetErrorText(ERROR_FILE_NOT_FOUND);
  EXPECT_NE(known, "Unknown Error");
  EXPECT_FALSE(known.empty());
}

TEST(SplitCharacters, ShiftJisCharacters) {
  struct Case {
    std::string text;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"aソb", {"a", "ソ", "b"}},
      {"ベル", {"ベ", "ル"}},
      {"ｱa", {"ｱ", "a"}},               // half-width katakana is one byte
      {std::string("a\x83"), {"a", "\x83"}},  // a lead byte at the end stands alone
      {"", {}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> out;
    SplitCharacters(c.text, out);
    EXPECT_EQ(out, c.expected) << c.text;
  }
  // The result is appended; entries already in the vector stay in front.
  std::vector<std::string> appended = {"keep"};
  SplitCharacters("x", appended);
  EXPECT_EQ(appended, (std::vector<std::string>{"keep", "x"}));
}

// The delimiters are a set of characters, each of one or two bytes, and not one long separator.
// Quote characters vanish from the token, and a delimiter between them is plain text, so "'a,b',c"
// gives "a,b" and "c". With keepEmpty, n delimiters give n + 1 tokens, which makes empty text one
// empty token; without it, empty text gives none.
TEST(Tokenize, Cases) {
  struct Case {
    std::string text;
    std::string delimiters;
    std::string quotes;
    bool keepEmpty;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"ソフト\\データ", "\\", "", false, {"ソフト", "データ"}},  // 0x5C second byte is no delimiter
      {"ソ\\ソ", "\\", "", false, {"ソ", "ソ"}},
      {"a,,b", ",", "", false, {"a", "b"}},
      {"a,,b", ",", "", true, {"a", "", "b"}},
      {",", ",", "", true, {"", ""}},
      {"", ",", "", true, {""}},
      {"", ",", "", false, {}},
      {"'a,b',c", ",", "'\"", false, {"a,b", "c"}},
      {"\"x\"y,z", ",", "'\"", false, {"xy", "z"}},
      {"a b\tc", " \t", "", false, {"a", "b", "c"}},
      {"表示、行", "、", "", false, {"表示", "行"}},  // a two-byte delimiter
      {std::string("ab,\x83"), ",", "", false, {"ab", "\x83"}},  // lead byte at the end
      {std::string("ab\x83"), "\x83", "", true, {"ab", ""}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> out;
    Tokenize(c.text, out, c.delimiters, c.quotes, c.keepEmpty);
    EXPECT_EQ(out, c.expected) << c.text;
  }
}

// A name without a slash has neither part. Otherwise each function answers false when its own part
// is empty, whatever the other part holds: "/entry" has an entry but no pack. Later slashes belong
// to the entry.
TEST(PackNames, SplitAtTheFirstSlash) {
  struct Case {
    const char* name;
    bool packAnswer;
    const char* pack;
    bool entryAnswer;
    const char* entry;
  };
  const Case cases[] = {
      {"image00.ptx/bg02", true, "image00.ptx", true, "bg02"},
      {"a/b/c", true, "a", true, "b/c"},
      {"noslash", false, "", false, ""},
      {"", false, "", false, ""},
      {"/entry", false, "", true, "entry"},
      {"pack/", true, "pack", false, ""},
  };
  for (const auto& c : cases) {
    // The old contents show that a false answer also empties the output.
    std::string pack = "stale", entry = "stale";
    EXPECT_EQ(GetPackName(c.name, pack), c.packAnswer) << c.name;
    EXPECT_EQ(pack, c.pack) << c.name;
    EXPECT_EQ(GetPackEntryName(c.name, entry), c.entryAnswer) << c.name;
    EXPECT_EQ(entry, c.entry) << c.name;
  }
}

// Only a lower-case "0x" selects hexadecimal. "0X1F" is read as decimal and stops at the X, which
// gives 0 and still counts as a number. Anything behind the number is ignored.
TEST(ParseNumbers, Unsigned) {
  struct Case {
    const char* text;
    bool answer;
    uint32_t value;
  };
  const Case cases[] = {
      {"0x1F", true, 31}, {"0X1F", true, 0}, {"42", true, 42},   {" 7", true, 7},
      {"12abc", true, 12}, {"abc", false, 99}, {"", false, 99},   {"0xffffffff", true, 0xFFFFFFFFu},
      {"1 0x10", true, 1},
  };
  for (const auto& c : cases) {
    // A value found in no successful case, so a failed parse can be seen to leave the output
    // alone. That differs from the pack names, where failure empties it.
    uint32_t value = 99;
    EXPECT_EQ(ParseUnsigned(c.text, value), c.answer) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
  uint32_t untouched = 5;
  EXPECT_FALSE(ParseUnsigned(static_cast<const char*>(nullptr), untouched));
  EXPECT_EQ(untouched, 5u);
}

// Hexadecimal digits are taken as a 32-bit pattern, so 0xFFFFFFFF becomes -1 and is not refused as
// too large.
TEST(ParseNumbers, Signed) {
  struct Case {
    const char* text;
    bool answer;
    int32_t value;
  };
  const Case cases[] = {
      {"-12", true, -12}, {"0x10", true, 16}, {"0xFFFFFFFF", true, -1}, {"+3", true, 3},
      {"x", false, 99},   {"0X10", true, 0},
  };
  for (const auto& c : cases) {
    int32_t value = 99;
    EXPECT_EQ(ParseSigned(c.text, value), c.answer) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
  int32_t untouched = 5;
  EXPECT_FALSE(ParseSigned(static_cast<const char*>(nullptr), untouched));
}

TEST(ParseNumbers, Float) {
  struct Case {
    const char* text;
    bool answer;
    float value;
  };
  const Case cases[] = {{"0.0005", true, 0.0005f}, {"-1.5", true, -1.5f}, {"3", true, 3.0f},
                        {"abc", false, 9.0f}};
  for (const auto& c : cases) {
    float value = 9.0f;
    EXPECT_EQ(ParseFloat(c.text, value), c.answer) << c.text;
    // Compares within a few units in the last place, since decimal fractions such as 0.0005 have
    // no exact float.
    EXPECT_FLOAT_EQ(value, c.value) << c.text;
  }
  float untouched = 1.0f;
  EXPECT_FALSE(ParseFloat(static_cast<const char*>(nullptr), untouched));
}

#if defined(__x86_64__)
// MMX belongs to the base instruction set of x86-64, so a false answer there means the detection
// is wrong; other processors are left out.
TEST(Processor, EveryX86_64ProcessorHasMmx) { EXPECT_TRUE(HasMMX()); }
#endif

}  // namespace
