/*
 * Checks the translation between Windows paths and native ones in both directions, and the file
 * name patterns. Windows input is in code page 932 with either separator, and native output is
 * UTF-8 in the letter case found on disk. Failures are reported through an empty result together
 * with the last error.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <platform/paths.h>

#include "kernel_test_support.h"
#include "support/temp_dir.h"

using kernel_test::U8;
using kernel_test::Win;

namespace {

// Each test gets its own folder with mixed-case names, so a result that merely echoed the input's
// case would differ from the expected one.
class PathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    temp_.WriteFile("Data/Sub/File.TXT", "x");
    temp_.WriteFile(U8(u8"ソフト/表.bin"), "x");  // ソ and 表 carry 0x5C as second byte
  }
  vorn_test::TempDir temp_;
};

// Inputs start from the Windows form of the folder and expectations from its native form. "." and
// ".." stay in the result while the names around them are still resolved, and a leading "C:" is
// dropped.
TEST_F(PathsTest, ResolvesComponentsIgnoringCase) {
  const std::string root = Win(temp_.Path());
  const std::string base = temp_.Path().string();
  struct Case {
    std::string windows;
    std::string native;
  } cases[] = {
      {root + "\\Data\\Sub\\File.TXT", base + "/Data/Sub/File.TXT"},
      {root + "\\data\\sub\\file.txt", base + "/Data/Sub/File.TXT"},
      {root + "/DATA/SUB/FILE.txt", base + "/Data/Sub/File.TXT"},
      {root + "\\data/Sub\\file.TXT", base + "/Data/Sub/File.TXT"},
      // Missing names are kept as written, below the resolved part.
      {root + "\\data\\new.txt", base + "/Data/new.txt"},
      {root + "\\none\\sub\\file.txt", base + "/none/sub/file.txt"},
      {root + "\\data\\sub\\", base + "/Data/Sub/"},
      {root + "\\data\\.\\sub\\..\\SUB", base + "/Data/./Sub/../Sub"},
      // Shift_JIS names whose second bytes equal '\'.
      {root + "\\ソフト\\表.BIN", base + U8(u8"/ソフト/表.bin")},
      {"C:" + root + "\\DATA", base + "/Data"},
  };
  for (const auto& c : cases) {
    const auto native = platform::NativePath(c.windows.c_str());
    // Stops before the dereference below when there is no value.
    ASSERT_TRUE(native.has_value()) << c.windows;
    EXPECT_EQ(*native, c.native) << c.windows;
  }
}

// A relative path stays relative; the current directory is used for the lookup but is not put in
// front of the result.
TEST_F(PathsTest, RelativePathsResolveFromTheCurrentDirectory) {
  kernel_test::ScopedCurrentDirectory cwd(temp_.Path());
  EXPECT_EQ(platform::NativePath("data\\SUB\\file.txt").value(), "Data/Sub/File.TXT");
  EXPECT_EQ(platform::NativePath(".\\DATA").value(), "./Data");
  EXPECT_EQ(platform::NativePath("..").value(), "..");
}

TEST(Paths, RejectsNullEmptyAndOverlongPaths) {
  struct Case {
    const char* path;
    DWORD error;
  } cases[] = {{nullptr, ERROR_INVALID_PARAMETER}, {"", ERROR_PATH_NOT_FOUND}};
  for (const auto& c : cases) {
    SetLastError(0);
    EXPECT_FALSE(platform::NativePath(c.path).has_value());
    EXPECT_EQ(GetLastError(), c.error);
  }
  // MAX_PATH counts the terminator, so 259 characters pass and 260 are refused. The name need not
  // exist.
  const std::string longest(MAX_PATH - 1, 'a');
  EXPECT_TRUE(platform::NativePath(longest.c_str()).has_value());
  const std::string tooLong(MAX_PATH, 'a');
  EXPECT_FALSE(platform::NativePath(tooLong.c_str()).has_value());
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILENAME_EXCED_RANGE));
}

// Separators change, but no drive letter is added.
TEST(Paths, NativeToWindows) {
  struct Case {
    std::string native;
    std::string windows;
  } cases[] = {
      {"/", "\\"},
      {"/tmp/game/tk00.exe", "\\tmp\\game\\tk00.exe"},
      {"relative/file", "relative\\file"},
      {U8(u8"/ソフト/表"), "\\ソフト\\表"},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::WindowsPath(c.native), c.windows) << c.native;
}

// "*.*" also matches names without a dot, "*." matches just those, and "file.*" accepts a bare
// "file". "?" takes one character, not one byte: 表 is three bytes in UTF-8. In "a*b*c" the stars
// take X and Y of "aXbYc", while "aXbY" fails for want of a final c.
TEST(Paths, WildcardsMatchIgnoringCase) {
  struct Case {
    const char* pattern;
    std::string name;
    bool match;
  } cases[] = {
      {"*", "anything", true},          {"*.*", "noext", true},          {"*.*", "a.b", true},
      {"*.TXT", "read.txt", true},      {"*.txt", "read.txt.bak", false}, {"?.bin", "a.bin", true},
      {"?.bin", "ab.bin", false},       {"save*.dat", "SAVE01.DAT", true}, {"*.", "noext", true},
      {"*.", "has.ext", false},         {"file.*", "file", true},         {"a*b*c", "aXbYc", true},
      {"a*b*c", "aXbY", false},         {"?", U8(u8"表"), true},          {"*", ".", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::WildcardMatch(c.pattern, c.name), c.match) << c.pattern << " ~ " << c.name;
  }
}

}  // namespace
