/*
 * Checks the C runtime replacements for splitting and joining paths, comparing without case, and
 * file streams with Windows line ends. The path tests run tables of inputs against exact strings,
 * including two-byte characters whose second byte equals a backslash. The stream tests write
 * through the platform layer and read the raw bytes back from a temporary folder, so translation
 * on the way out and on the way in is checked separately. Write failures are provoked through
 * fault injection.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <platform/fault_injection.h>

#include <string>

#include "kernel_test_support.h"
#include "support/temp_dir.h"

namespace {

// The directory keeps its trailing separator, and just the last dot starts the extension, so
// archive.tar.gz gives archive.tar and .gz. A dot inside a folder name does not count.
TEST(Crt, SplitPath) {
  struct Case {
    const char* path;
    const char* drive;
    const char* dir;
    const char* fname;
    const char* ext;
  } cases[] = {
      {"C:\\Games\\main\\tk00.exe", "C:", "\\Games\\main\\", "tk00", ".exe"},
      {"tk00.exe", "", "", "tk00", ".exe"},
      {"log\\", "", "log\\", "", ""},
      {"a/b.c/name", "", "a/b.c/", "name", ""},
      {"archive.tar.gz", "", "", "archive.tar", ".gz"},
      {".hidden", "", "", "", ".hidden"},
      {"", "", "", "", ""},
      // The second byte of ソ is 0x5C and must not split the path.
      {"\\ソフト\\表.txt", "", "\\ソフト\\", "表", ".txt"},
      {"dir\\ソ", "", "dir\\", "ソ", ""},
  };
  for (const auto& c : cases) {
    char drive[_MAX_DRIVE], dir[_MAX_DIR], fname[_MAX_FNAME], ext[_MAX_EXT];
    _splitpath(c.path, drive, dir, fname, ext);
    EXPECT_STREQ(drive, c.drive) << c.path;
    EXPECT_STREQ(dir, c.dir) << c.path;
    EXPECT_STREQ(fname, c.fname) << c.path;
    EXPECT_STREQ(ext, c.ext) << c.path;
  }
  char fname[_MAX_FNAME];
  // Null output pointers mean the caller does not want that part; the remaining part must still be
  // filled.
  _splitpath("x\\only.name", nullptr, nullptr, fname, nullptr);
  EXPECT_STREQ(fname, "only");
}

// Missing punctuation is supplied: a colon after the drive, a separator after the directory and a
// dot before the extension. Null and empty parts add nothing.
TEST(Crt, MakePath) {
  struct Case {
    const char* drive;
    const char* dir;
    const char* fname;
    const char* ext;
    const char* path;
  } cases[] = {
      {"C:", "\\Games\\", "tk00", ".exe", "C:\\Games\\tk00.exe"},
      {"C", "Games", "tk00", "exe", "C:Games\\tk00.exe"},
      {"", "", "tk00", "log", "tk00.log"},
      {nullptr, "a/", "b", nullptr, "a/b"},
      {"", "ソ", "x", "", "ソ\\x"},  // 0x5C as a second byte is no separator
      {"", "", "", "", ""},
  };
  for (const auto& c : cases) {
    char path[_MAX_PATH];
    _makepath(path, c.drive, c.dir, c.fname, c.ext);
    EXPECT_STREQ(path, c.path);
  }
  char path[_MAX_PATH];
  const std::string longName(400, 'n');
  _makepath(path, "", "", longName.c_str(), "txt");
  // An overlong result is cut to _MAX_PATH - 1 characters plus the terminator, so the extension is
  // lost here entirely.
  EXPECT_EQ(std::string(path), longName.substr(0, _MAX_PATH - 1));
}

TEST(Crt, CaseBlindComparisons) {
  EXPECT_EQ(_stricmp("Setting.INI", "setting.ini"), 0);
  EXPECT_LT(_stricmp("a", "B"), 0);
  // The first three letters match without case; a count of 4 reaches d against X and must differ.
  EXPECT_EQ(_strnicmp("ABCdef", "abcXYZ", 3), 0);
  EXPECT_NE(_strnicmp("ABCdef", "abcXYZ", 4), 0);
}

TEST(Crt, TextModeStreamsUseCrLf) {
  vorn_test::TempDir temp;
  const std::string path = kernel_test::Win(temp.Path()) + "\\tk00.log";
  {
    auto out = platform::OpenOutputFileStream(path.c_str(), true);
    *out << "caption\nline one\r\n" << std::flush;
    EXPECT_TRUE(out->good());
  }
  // Each LF gains a CR, even one that already follows a CR, so "\r\n" is stored as "\r\r\n".
  EXPECT_EQ(temp.ReadFile("tk00.log"), "caption\r\nline one\r\r\n");
  {
    auto in = platform::OpenInputFileStream(path.c_str(), true);
    std::string all((std::istreambuf_iterator<char>(*in)), std::istreambuf_iterator<char>());
    // Reading folds each CR LF pair into LF, which turns "\r\r\n" back into "\r\n" and restores
    // the original text.
    EXPECT_EQ(all, "caption\nline one\r\n");
  }
  {
    auto out = platform::OpenOutputFileStream(path.c_str(), false);  // truncates, binary
    *out << "a\nb";
  }
  EXPECT_EQ(temp.ReadFile("tk00.log"), "a\nb");
}

// A stream that could not be opened is still a non-null object in a failed state, so callers can
// write to it without checking the pointer.
TEST(Crt, StreamFailures) {
  vorn_test::TempDir temp;
  const std::string root = kernel_test::Win(temp.Path());
  auto missing = platform::OpenOutputFileStream((root + "\\no\\such\\file.log").c_str(), true);
  ASSERT_NE(missing, nullptr);
  *missing << "dropped" << std::flush;
  EXPECT_TRUE(missing->fail());
  auto in = platform::OpenInputFileStream((root + "\\none.txt").c_str(), true);
  std::string word;
  EXPECT_FALSE(*in >> word);

  auto out = platform::OpenOutputFileStream((root + "\\w.log").c_str(), true);
  {
    platform::ScopedFault fault(platform::Fault::FileWrite);
    *out << "lost" << std::flush;
    EXPECT_TRUE(out->bad());
  }
  // The stream stays bad after the fault has gone until clear() is called. The lost text must not
  // turn up later, so the file ends up holding just "kept".
  out->clear();
  *out << "kept" << std::flush;
  EXPECT_TRUE(out->good());
  out.reset();
  EXPECT_EQ(temp.ReadFile("w.log"), "kept");
}

}  // namespace
