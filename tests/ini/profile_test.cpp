// INI reads through the kernel's profile functions: name lists, values,
// defaults and the answers at the buffer limits.
#include <platform/paths.h>
#include <windows.h>

#include <gtest/gtest.h>
#include <support/temp_dir.h>

#include <string>
#include <vector>

namespace {

// Takes a filesystem path, so the tests can pass what TempDir returns straight to a profile call
// that expects a Windows path.
std::string WindowsPath(const std::filesystem::path& native) { return platform::WindowsPath(native.string()); }

// The oddities here are what the tests look for: spaces around a name and value, quotes, a key
// without an equals sign, a section without keys, and a section name repeated in another case.
// Line ends are mixed, and the last line has none, so its value must end with the file.
const char kSample[] =
    "; written by the configuration program\r\n"
    "[DeviceType]\r\n"
    "Type=Single\r\n"
    "  DeviceID = Keyboard  \r\n"
    "[Empty]\r\n"
    "\r\n"
    "[Input]\r\n"
    "Up=\r\n"
    "Quoted=\"  spaced  \"\r\n"
    "bare\r\n"
    "[devicetype]\r\n"
    "Type=Multiple\n"
    "[設定]\n"
    "名前=ベル";

class ProfileTest : public ::testing::Test {
 protected:
  void SetUp() override { file_ = WindowsPath(dir_.WriteFile("sample.ini", kSample)); }

  vorn_test::TempDir dir_;
  std::string file_;
};

// Takes the count because name lists contain NULs, and a string built from the pointer alone would
// stop after the first name.
std::string Bytes(const char* buffer, DWORD count) { return std::string(buffer, count); }

TEST_F(ProfileTest, SectionNamesInFileOrderWithRepeats) {
  char buffer[256];
  static const char kNames[] = "DeviceType\0Empty\0Input\0devicetype\0設定\0";
  // The literal carries its own NUL after the last name; taking 1 off drops the one the language
  // adds. The expected text thus has a NUL after each name but not the one that closes the list.
  const std::string expected(kNames, sizeof kNames - 1);
  DWORD count = GetPrivateProfileSectionNamesA(buffer, sizeof buffer, file_.c_str());
  ASSERT_EQ(count, expected.size());
  // One character more than the count is compared, since the closing NUL is written but not
  // counted.
  EXPECT_EQ(Bytes(buffer, count + 1), expected + '\0');
  // A null section in the string read lists the same names.
  EXPECT_EQ(GetPrivateProfileStringA(nullptr, nullptr, "x", buffer, sizeof buffer, file_.c_str()), count);
}

TEST_F(ProfileTest, NameListsAtTheBufferLimit) {
  // "Up\0Quoted\0bare\0" is 15 characters, the list needs 16.
  struct Case {
    DWORD size;
    DWORD expected;
    std::string contents;  // including the closing NULs
  };
  // A list that does not fit is cut to the size minus 2 and closed with two NULs. At size 15 that
  // leaves 13 characters, so bare becomes bar; at size 2 there is room for the NULs alone.
  const Case cases[] = {
      {16, 15, std::string("Up\0Quoted\0bare\0\0", 16)},
      {15, 13, std::string("Up\0Quoted\0bar\0\0", 15)},
      {4, 2, std::string("Up\0\0", 4)},
      {2, 0, std::string("\0\0", 2)},
  };
  for (const Case& c : cases) {
    // Filled with X, so a position that the call left unwritten shows in the comparison.
    std::vector<char> buffer(c.size, 'X');
    DWORD count = GetPrivateProfileStringA("Input", nullptr, "failed", buffer.data(), c.size, file_.c_str());
    EXPECT_EQ(count, c.expected) << "size " << c.size;
    EXPECT_EQ(std::string(buffer.data(), c.size), c.contents) << "size " << c.size;
  }
}

TEST_F(ProfileTest, ValuesAndDefaults) {
  struct Case {
    const char* section;
    const char* key;
    const char* default_text;
    std::string expected;
  };
  // Quotes around a value are removed and the spaces inside them kept, while a default loses its
  // trailing spaces. A null default reads as empty text.
  const Case cases[] = {
      {"DeviceType", "Type", "failed", "Single"},
      {"DEVICETYPE", "type", "failed", "Single"},  // any case, first section of the name
      {"DeviceType", "DeviceID", "failed", "Keyboard"},
      {"Input", "Up", "failed", ""},  // a key without a value is empty, not the default
      {"Input", "bare", "failed", ""},
      {"Input", "Quoted", "failed", "  spaced  "},
      {"Input", "Down", "failed", "failed"},
      {"Input", "Down", "kept  ", "kept"},
      {"Input", "Down", nullptr, ""},
      {"Missing", "Type", "failed", "failed"},
      {"設定", "名前", "failed", "ベル"},
  };
  for (const Case& c : cases) {
    char buffer[64];
    DWORD count = GetPrivateProfileStringA(c.section, c.key, c.default_text, buffer, sizeof buffer, file_.c_str());
    EXPECT_EQ(count, c.expected.size()) << c.section << "/" << c.key;
    EXPECT_EQ(std::string(buffer), c.expected) << c.section << "/" << c.key;
  }
}

TEST_F(ProfileTest, SectionWithoutKeysListsNothing) {
  // Starts with other text, so the NUL checked below must come from the call.
  char buffer[16] = "XXXX";
  EXPECT_EQ(GetPrivateProfileStringA("Empty", nullptr, "failed", buffer, sizeof buffer, file_.c_str()), 0u);
  EXPECT_EQ(buffer[0], '\0');
  // A missing section gives the same answer as an empty one, and the default is not used in either
  // case, so a caller cannot tell the two apart from the count.
  EXPECT_EQ(GetPrivateProfileStringA("Missing", nullptr, "failed", buffer, sizeof buffer, file_.c_str()), 0u);
}

TEST_F(ProfileTest, LongValueAtTheBufferLimit) {
  const std::string value(100, 'v');
  std::string file = WindowsPath(dir_.WriteFile("long.ini", "[S]\r\nK=" + value + "\r\n"));
  struct Case {
    DWORD size;
    DWORD expected;
  };
  // A single value is cut to the size minus 1, not minus 2 as a name list is. The 100 characters
  // need a buffer of 101; at 100 the last one is lost, and at 1 just the NUL fits.
  for (const Case& c : {Case{101, 100}, Case{100, 99}, Case{2, 1}, Case{1, 0}}) {
    std::vector<char> buffer(c.size, 'X');
    EXPECT_EQ(GetPrivateProfileStringA("S", "K", "failed", buffer.data(), c.size, file.c_str()), c.expected)
        << "size " << c.size;
    EXPECT_EQ(std::string(buffer.data()), value.substr(0, c.expected)) << "size " << c.size;
  }
}

TEST_F(ProfileTest, MissingFile) {
  std::string missing = WindowsPath(dir_.Path() / "none.ini");
  char buffer[32] = "XXXX";
  EXPECT_EQ(GetPrivateProfileSectionNamesA(buffer, sizeof buffer, missing.c_str()), 0u);
  EXPECT_EQ(buffer[0], '\0');
  // Read before the next profile call, which could replace the error code.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  // With no file, a read of one key still answers its default, here the 6 characters of failed.
  // The key list read below answers nothing instead.
  EXPECT_EQ(GetPrivateProfileStringA("S", "K", "failed", buffer, sizeof buffer, missing.c_str()), 6u);
  EXPECT_STREQ(buffer, "failed");
  EXPECT_EQ(GetPrivateProfileStringA("S", nullptr, "failed", buffer, sizeof buffer, missing.c_str()), 0u);
}

}  // namespace
