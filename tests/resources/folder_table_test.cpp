// The folder table (registrations and lookups) and the breadth-first walk.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Utility/vornDirectoryFinder.h"
#include "Utility/vornFolderTable.h"
#include "support/temp_dir.h"

using vornSDK::Utility::CFileFinder;
using vornSDK::Utility::CFolderTable;

namespace {

// The folder table's form of a temporary folder: backslashes, closing one.
std::string Windows(const vorn_test::TempDir& dir) {
  std::string s = dir.Native();
  for (char& c : s) if (c == '/') c = '\\';
  return s;
}

// Lists the folders of one extension in the table's own order, so callers can compare the order as
// well as the members.
std::vector<std::string> Folders(const CFolderTable& table, const std::string& extension) {
  std::vector<std::string> out;
  const auto [first, last] = table.GetRegistrations().equal_range(extension);
  for (auto it = first; it != last; ++it) out.push_back(it->second);
  return out;
}

// Closing adds a separator only where one is missing, and an empty path stays empty instead of
// turning into a root. Doubled separators are converted one by one and not merged.
TEST(FolderTable, NormalizePath) {
  const CFolderTable table("/", "\\");
  const struct {
    std::string path;
    bool close;
    std::string expected;
  } cases[] = {
      {"a/b/c.txt", false, "a\\b\\c.txt"}, {"a/b", true, "a\\b\\"}, {"a\\b\\", true, "a\\b\\"},
      {"", false, ""},                     {"", true, ""},          {"//x", false, "\\\\x"},
  };
  for (const auto& c : cases) EXPECT_EQ(table.NormalizePath(c.path, c.close), c.expected) << c.path;
}

// A semicolon at the end adds nothing, but an empty item in the middle counts: ".a;;.b" registers
// ".a", "" and ".b". An empty list registers the empty extension, and a repeated one counts once.
TEST(FolderTable, ExtensionListsCountNewRegistrations) {
  const struct {
    const char* extensions;
    int32_t added;
    std::vector<std::string> keys;
  } cases[] = {
      {".ogg", 1, {".ogg"}},
      {".ptx;.msh;", 2, {".ptx", ".msh"}},
      {".a;;.b", 3, {".a", "", ".b"}},
      {".a;.b", 2, {".a", ".b"}},
      {".a;.a;", 1, {".a"}},
      {"", 1, {""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.extensions);
    CFolderTable table("/", "\\");
    EXPECT_EQ(table.AddFolderFiles("bgm", c.extensions), c.added);
    // "bgm/" and "bgm" both become "bgm\", so nothing new is registered and the count is 0.
    EXPECT_EQ(table.AddFolderFiles("bgm/", c.extensions), 0);  // the same folder once normalised
    for (const auto& key : c.keys) EXPECT_EQ(Folders(table, key), std::vector<std::string>{"bgm\\"}) << key;
  }
}

TEST(FolderTable, LookupNeedsTheFileAndKeepsRegistrationOrder) {
  vorn_test::TempDir dir;
  const std::string root = Windows(dir);
  CFolderTable table("/", "\\");
  EXPECT_EQ(table.AddFolderFiles(root + "first", ".ogg"), 1);
  EXPECT_EQ(table.AddFolderFiles(root + "second", ".ogg;.wav"), 2);
  EXPECT_EQ(table.AddFolderFiles(root + "plain", ""), 1);
  EXPECT_EQ(table.AddFolderFiles(root + "any", "*"), 1);
  EXPECT_EQ(table.GetFilePath("title.ogg"), "");
  dir.WriteFile("second/title.ogg", "2");
  EXPECT_EQ(table.GetFilePath("title.ogg"), root + "second\\title.ogg");
  dir.WriteFile("first/title.ogg", "1");
  EXPECT_EQ(table.GetFilePath("title.ogg"), root + "first\\title.ogg");
  // The name keeps its subfolder; a folder of that name is no file.
  dir.WriteFile("second/sub/x.wav", "x");
  EXPECT_EQ(table.GetFilePath("sub/x.wav"), root + "second\\sub\\x.wav");
  EXPECT_EQ(table.GetFilePath("sub"), "");
  // Names without an extension: the empty extension first, then "*".
  dir.WriteFile("any/readme", "r");
  EXPECT_EQ(table.GetFilePath("readme"), root + "any\\readme");
  dir.WriteFile("plain/readme", "r");
  EXPECT_EQ(table.GetFilePath("readme"), root + "plain\\readme");
  // No folder is registered for .tbl, so the "*" registration answers for it.
  dir.WriteFile("any/x.tbl", "t");
  EXPECT_EQ(table.GetFilePath("x.tbl"), root + "any\\x.tbl");
  // The files are still on disk, so the empty answer comes from the cleared registrations.
  table.Clear();
  EXPECT_EQ(table.GetFilePath("title.ogg"), "");
}

// Changing the separators also rewrites folders registered before: "a\b\" becomes "a/b/".
// Otherwise old and new entries would differ in form and no longer compare equal.
TEST(FolderTable, SetSeparatorsRewritesFolders) {
  CFolderTable table("/", "\\");
  table.AddFolderFiles("a/b", ".x");
  table.SetSeparators("\\", "/");
  EXPECT_EQ(Folders(table, ".x"), std::vector<std::string>{"a/b/"});
  EXPECT_EQ(table.NormalizePath("c\\d", true), "c/d/");
}

TEST(FolderTable, OpenFolderRegistersTheTreeInSortedOrder) {
  vorn_test::TempDir dir;
  const std::string root = Windows(dir) + "vo\\";
  // The files serve only to create their folders; OpenFolder registers folders, whatever they
  // contain.
  for (const char* f : {"vo/b/deep/x", "vo/a/x", "vo/-early/x"}) dir.WriteFile(f, "");
  struct Case {
    uint32_t maxDepth;
    std::vector<std::string> folders;
  };
  // Depth 0 still takes the direct subfolders and leaves out only b\deep. In the expected order
  // -early comes before the root: '-' is 0x2D, below the backslash at 0x5C, while the letters a
  // and b lie above it.
  const Case cases[] = {
      {0xFFFFFFFFu, {root + "-early\\", root, root + "a\\", root + "b\\", root + "b\\deep\\"}},
      {0, {root + "-early\\", root, root + "a\\", root + "b\\"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.maxDepth);
    CFolderTable table("/", "\\");
    // Each folder is registered once per extension, so five folders give 10 and four give 8.
    EXPECT_EQ(table.OpenFolder(Windows(dir) + "vo", ".wav;.ptx;", c.maxDepth),
              static_cast<int32_t>(2 * c.folders.size()));
    EXPECT_EQ(Folders(table, ".wav"), c.folders);
    EXPECT_EQ(Folders(table, ".ptx"), c.folders);
  }
  CFolderTable table("/", "\\");
  EXPECT_EQ(table.OpenFolder(Windows(dir) + "missing", ".wav", 0xFFFFFFFFu), 0);
}

// Keeps every reported path, including the ones it refuses, so tests can compare the order of the
// walk. The finder counts the results of OnFound as accepted or rejected.
class Recorder : public CFileFinder {
 public:
  using CFileFinder::CFileFinder;
  bool OnFound(const std::string& path, uint32_t attributes) override {
    seen.push_back(path);
    // Folders are accepted whatever their name; a file is refused by the last letter of its path,
    // so a.bin and b.bon are rejected and c.txt is not.
    return !(attributes & NotFolderBit) || path.back() != 'n';  // refuse files ending in n
  }
  void OnFinish() override { finished = true; }
  std::vector<std::string> seen;
  bool finished = false;
};

TEST(FileFinder, WalksBreadthFirst) {
  vorn_test::TempDir dir;
  for (const char* f : {"b/d/deep.wav", "a/c/x.wav", "a/one.wav", "top.wav", "top.txt", "noext"}) dir.WriteFile(f, "");
  const std::string root = Windows(dir);
  Recorder folders(root, "", CFileFinder::ReportFolders, CFileFinder::NoDepthLimit);
  folders.Run();
  // The root comes first and is the only path with a closing backslash. Both folders of the first
  // level precede a\c and b\d, where a depth-first walk would have gone into a\c before b.
  EXPECT_EQ(folders.seen, (std::vector<std::string>{root, root + "a", root + "b", root + "a\\c", root + "b\\d"}));
  EXPECT_TRUE(folders.finished);
  EXPECT_EQ(folders.GetAccepted(), 5u);

  // The pattern ignores case, and depth 0 reports only files lying directly in the root.
  Recorder wavs(root, ".WAV", CFileFinder::ReportFiles, 0);
  wavs.Run();
  EXPECT_EQ(wavs.seen, (std::vector<std::string>{root + "top.wav"}));
  // Quotes around a pattern are not part of it. Depth 1 reaches a\one.wav but not a\c\x.wav, and
  // the root's files come before those one level down.
  Recorder both(root, "'.wav',.txt", CFileFinder::ReportFiles, 1);
  both.Run();
  EXPECT_EQ(both.seen, (std::vector<std::string>{root + "top.txt", root + "top.wav", root + "a\\one.wav"}));
}

// A pattern is a comma-separated list of endings, and one match is enough. The name must be longer
// than the ending, so ".wav" does not match itself. An empty pattern takes only names without an
// extension, ".*" takes even those, and quotes keep a comma as part of the ending.
TEST(FileFinder, NamePatterns) {
  const struct {
    const char* pattern;
    const char* path;
    bool matches;
  } cases[] = {
      {".*", "x", true},          {".wav", "a.WAV", true},     {".wav", ".wav", false},  // must be longer
      {".wav,.ogg", "b.ogg", true}, {".wav,.ogg", "b.mp3", false}, {"", "noext", true},
      {"", "a.b", false},          {"x,.*", "anything", true},   {"'.a,b'", "z.a,b", true},
  };
  for (const auto& c : cases) {
    // Matches is called without Run, so the folder "r" need not exist.
    Recorder finder("r", c.pattern, CFileFinder::ReportFiles, 0);
    EXPECT_EQ(finder.Matches(c.path), c.matches) << c.pattern << " / " << c.path;
  }
}

TEST(FileFinder, RejectedReportsAreCounted) {
  vorn_test::TempDir dir;
  dir.WriteFile("a.bin", "");
  dir.WriteFile("b.bon", "");
  dir.WriteFile("c.txt", "");
  Recorder finder(Windows(dir), ".*", CFileFinder::ReportFiles, 0);
  finder.Run();
  EXPECT_EQ(finder.GetAccepted(), 1u);
  EXPECT_EQ(finder.GetRejected(), 2u);
  // A missing path gives 0, so the folder bit test alone cannot tell it from a folder; a file has
  // NotFolderBit set.
  EXPECT_EQ(CFileFinder::GetAttributes(Windows(dir) + "missing"), 0u);
  EXPECT_NE(CFileFinder::GetAttributes(Windows(dir) + "c.txt") & CFileFinder::NotFolderBit, 0u);
}

}  // namespace
