// Path texts over the C runtime's splitter and builder.
#include <gtest/gtest.h>

#include <platform/paths.h>

#include "Common/vornPath.h"
#include "support/temp_dir.h"

using namespace vornSDK::Common;

namespace {

// Turns both kinds of separator into the chosen one and adds one at the end if it is missing.
// Empty text stays empty, since a lone separator would mean the root folder.
TEST(PathTexts, NormalizeFolderPath) {
  struct Case {
    const char* path;
    char separator;
    const char* expected;
  };
  const Case cases[] = {
      {"a/b", '\\', "a\\b\\"},
      {"", '\\', ""},
      {"a\\b\\", '\\', "a\\b\\"},
      {"a\\b", '/', "a/b/"},
      {"a/b", 'x', "a\\b\\"},  // any character but '/' means the backslash
      {"C:", '\\', "C:\\"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NormalizeFolderPath(c.path, c.separator), c.expected) << c.path;
  }
}

// The cut is at the last separator of either kind, and a dot before it does not start an
// extension: "a.b\\c" has none. The extension keeps its dot and the folder its closing separator,
// written in the kind asked for.
TEST(PathTexts, Parts) {
  struct Case {
    const char* path;
    const char* extension;
    const char* fileName;
    const char* directory;
  };
  const Case cases[] = {
      {"C:\\Games\\main\\tk00.exe", ".exe", "tk00.exe", "C:\\Games\\main\\"},
      {"Common/vornException.cpp", ".cpp", "vornException.cpp", "Common\\"},
      {"x.h", ".h", "x.h", ""},
      {"noext", "", "noext", ""},
      {"dir\\", "", "", "dir\\"},
      {"a.b\\c", "", "c", "a.b\\"},
      {"ソフト\\表示.txt", ".txt", "表示.txt", "ソフト\\"},  // 0x5C second bytes are no separators
      {"", "", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetExtension(c.path), c.extension) << c.path;
    EXPECT_EQ(GetFileName(c.path), c.fileName) << c.path;
    EXPECT_EQ(GetDirectory(c.path, '\\'), c.directory) << c.path;
  }
  EXPECT_EQ(GetDirectory("C:\\Games\\tk00.exe", '/'), "C:/Games/");
}

// The folder is dropped, the new extension may come with or without its dot, and only the last
// extension is exchanged.
TEST(PathTexts, ReplaceExtensionKeepsOnlyTheFileName) {
  EXPECT_EQ(ReplaceExtension("C:\\Games\\main\\tk00.exe", "log"), "tk00.log");
  EXPECT_EQ(ReplaceExtension("\\a\\tk00", ".log"), "tk00.log");
  EXPECT_EQ(ReplaceExtension("name.tar.gz", "txt"), "name.tar.txt");
}

TEST(PathTexts, CurrentDirectoryEndsInItsSeparator) {
  const std::string backslashed = GetCurrentDirectory('\\');
  ASSERT_FALSE(backslashed.empty());
  EXPECT_EQ(backslashed.back(), '\\');
  EXPECT_EQ(backslashed.find('/'), std::string::npos);
  const std::string slashed = GetCurrentDirectory('/');
  EXPECT_EQ(slashed.back(), '/');
  // The two answers differ in the kind of separator but not in length, since one character
  // replaces one character.
  EXPECT_EQ(slashed.size(), backslashed.size());
}

TEST(PathTexts, CurrentDirectoryFollowsTheProcess) {
  vorn_test::TempDir temp;
  // The current directory belongs to the whole process, so it is kept here and set back below,
  // before temp goes out of scope; later tests would otherwise run in the temporary folder.
  const std::string saved = GetCurrentDirectory('\\');
  const std::string target = platform::WindowsPath(temp.Path().string());
  ASSERT_TRUE(SetCurrentDirectoryA(target.c_str()));
  EXPECT_EQ(GetCurrentDirectory('\\'), NormalizeFolderPath(target, '\\'));
  ASSERT_TRUE(SetCurrentDirectoryA(saved.c_str()));
}

}  // namespace
