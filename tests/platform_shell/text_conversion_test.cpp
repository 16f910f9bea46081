// MultiByteToWideChar and WideCharToMultiByte over the system code page and UTF-8.
#include "shell_fixture.h"

namespace {

// One conversion: length is passed on as it stands, so -1 means up to and including the NUL, and
// any other value counts bytes.
struct WideCase {
  const char* name;
  UINT codePage;
  std::string text;  // bytes
  int length;
  std::u16string expected;  // with the NUL when length is -1
};

TEST(TextConversionTest, MultiByteToWideCharCountsAndConverts) {
  // Expected texts that end in a NUL are built with an explicit count, as a plain literal would
  // stop before it: "ABC" gives 3 + 1 = 4 units. The four UTF-8 bytes of U+1F600 become two units,
  // a surrogate pair.
  const WideCase cases[] = {
      {"ASCII with its NUL", CP_ACP, "ABC", -1, std::u16string(u"ABC\0", 4)},
      {"Shift_JIS", CP_ACP, "日本語", -1, std::u16string(u"日本語\0", 4)},
      {"half-width katakana", 932, "\xB1\xB2", 2, u"\uFF71\uFF72"},
      {"a counted part", CP_ACP, "ABCDEF", 3, u"ABC"},
      {"UTF-8", CP_UTF8, reinterpret_cast<const char*>(u8"日本"), -1, std::u16string(u"日本\0", 3)},
      {"UTF-8 outside the BMP", CP_UTF8, "\xF0\x9F\x98\x80", 4, u"\U0001F600"},
      {"invalid UTF-8", CP_UTF8, "a\xFF", 2, u"a\xFFFD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A null buffer of size 0 asks only for the count. The second call gets exactly that much
    // room, so the count must be neither short nor generous.
    const int needed = MultiByteToWideChar(c.codePage, 0, c.text.c_str(), c.length, nullptr, 0);
    ASSERT_EQ(needed, static_cast<int>(c.expected.size()));
    // The filler makes a unit that was counted but not written show up in the comparison.
    std::u16string out(static_cast<size_t>(needed), u'#');
    EXPECT_EQ(MultiByteToWideChar(c.codePage, 0, c.text.c_str(), c.length, out.data(), needed), needed);
    EXPECT_EQ(out, c.expected);
  }
}

TEST(TextConversionTest, MultiByteToWideCharRefusals) {
  char16_t small[2];
  // "ABC" with its NUL needs four units and the buffer holds two.
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "ABC", -1, small, 2), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(MultiByteToWideChar(1252, 0, "A", -1, nullptr, 0), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, nullptr, -1, nullptr, 0), 0);
  // A length of zero is an error, not an empty conversion.
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "A", 0, nullptr, 0), 0);
  // In code page 932 the byte 0x81 needs a second byte. The strict flag refuses it alone, while
  // without the flag it turns into one '?'. The last check keeps strict mode from treating a '?'
  // in the source as a failed conversion.
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, "\x81", 1, nullptr, 0), 0) << "a lone lead byte";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "\x81", 1, nullptr, 0), 1) << "becomes '?'";
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, "?", 1, nullptr, 0), 1) << "a real '?' is fine";
}

TEST(TextConversionTest, WideCharToMultiByteRoundTripsAndReportsDefaults) {
  const std::u16string wide = u"修正パッチ";
  for (UINT codePage : {UINT{CP_ACP}, UINT{CP_UTF8}}) {
    // The count includes the NUL: five characters take 5 * 2 + 1 = 11 bytes in code page 932 and 5
    // * 3 + 1 = 16 in UTF-8.
    const int needed = WideCharToMultiByte(codePage, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(needed), '#');
    ASSERT_EQ(WideCharToMultiByte(codePage, 0, wide.c_str(), -1, out.data(), needed, nullptr, nullptr), needed);
    out.pop_back();  // the NUL
    EXPECT_EQ(out, codePage == CP_ACP ? std::string("修正パッチ") : std::string(reinterpret_cast<const char*>(u8"修正パッチ")));
  }
  BOOL usedDefault = FALSE;
  char out[8];
  // U+0E01 has no code in page 932, so the default character is written and the flag is set.
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"\u0E01", 1, out, sizeof out, nullptr, &usedDefault), 1);
  EXPECT_EQ(out[0], '?');
  EXPECT_TRUE(usedDefault);
  // The letter itself would convert; passing the flag pointer is what gets the call refused.
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"a", 1, out, sizeof out, nullptr, &usedDefault), 0)
      << "UTF-8 takes no default character";
}

}  // namespace
