// The packer: folder packing, decode-type choice and the names it refuses.
#include <gtest/gtest.h>

#include <random>

#include <platform/codepage.h>

#include "Utility/vornCRFileSystem.h"
#include "resource_helpers.h"

using resources_test::B;
using resources_test::ReadAll;
using vornSDK::Utility::CRFileSystem;
using vorn_tools::CrfsWriter;

namespace {

// Packs files with CrfsWriter and looks at what was chosen for each: the decode type in the index,
// and the content once CRFileSystem reads it back. Other tests give the writer names it must
// refuse, or split names into the extension and base that serve as index keys. Noise supplies
// bytes that hardly compress, the same on every run because the generator's seed is fixed.
std::string Noise(size_t n) {
  std::mt19937 gen(7);
  std::string s(n, 0);
  for (auto& c : s) c = static_cast<char>(gen());
  return s;
}

TEST(CrfsWriter, PackFolderRoundTripsThroughTheReader) {
  vorn_test::TempDir src, out;
  const std::string text(5000, 'a');
  const std::string noise = Noise(3000);
  src.WriteFile("tables/items.tbl", text);
  src.WriteFile("bgm.ogg", text);
  src.WriteFile("noise.bin", noise);
  src.WriteFile("empty.txt", "");
  src.WriteFile("readme", "plain");
  src.WriteFile(platform::Utf8FromCp932("装備.txt"), "sjis name");  // native names are UTF-8
  src.WriteFile("forced.ptx", text);

  CrfsWriter w;
  // The map forces a decode type by extension. The same 5000 letters thus end up as type 2 in
  // items.tbl, 0 in bgm.ogg and 1 in forced.ptx. Subfolders are dropped: tables/items.tbl is
  // packed as items.tbl.
  vorn_tools::PackFolder(w, src.Path(), {{".ptx", vorn_tools::kCrfsSaveBlock}});
  EXPECT_EQ(w.EntryCount(), 7u);
  CRFileSystem fs;
  ASSERT_TRUE(fs.Open(resources_test::WriteArchive(out, "p.cr", w)));
  const struct {
    const char* name;
    std::string content;
    uint32_t decodeType;
  } cases[] = {
      {"items.tbl", text, 2}, {"bgm.ogg", text, 0},    {"noise.bin", noise, 0},    {"empty.txt", "", 0},
      {"readme", "plain", 0}, {"装備.txt", "sjis name", 0},  // too short to gain from zlib
      {"forced.ptx", text, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto [ext, base] = vorn_tools::SplitArchiveName(c.name);
    // Tests both keys before the at() calls below, which would throw on a missing one.
    ASSERT_TRUE(fs.GetIndex().count(ext) && fs.GetIndex().at(ext).count(base));
    EXPECT_EQ(fs.GetIndex().at(ext).at(base).decodeType, c.decodeType);
    EXPECT_EQ(ReadAll(fs.OpenFile(c.name)), c.content);
  }
}

// Each case gets a fresh writer that already holds dup.ptx, so only that name clashes. "ok.ptx" is
// refused for its decode type 3 alone.
TEST(CrfsWriter, RefusedNames) {
  const struct {
    const char* name;
    uint32_t decodeType;
  } cases[] = {{"", 0}, {"a/b.ptx", 0}, {"a\\b.ptx", 0}, {"dup.ptx", 0}, {"ok.ptx", 3}};
  for (const auto& c : cases) {
    CrfsWriter w;
    w.AddFile("dup.ptx", B("1"), 0);
    EXPECT_THROW(w.AddFile(c.name, B("2"), c.decodeType), std::invalid_argument) << c.name;
  }
  CrfsWriter w;
  w.AddFile("dup.ptx", B("1"), 0);
  EXPECT_NO_THROW(w.AddFile("DUP.ptx", B("2"), 0));  // case counts
  EXPECT_NO_THROW(w.AddFile("ソ.ptx", B("3"), 0));    // second byte 0x5C is no separator

  vorn_test::TempDir src;
  src.WriteFile("a/same.txt", "1");
  src.WriteFile("b/same.txt", "2");
  CrfsWriter clash;
  // Packing drops the folders, so a/same.txt and b/same.txt become one name and the second is
  // refused.
  EXPECT_THROW(vorn_tools::PackFolder(clash, src.Path()), std::invalid_argument);
}

// The last dot divides the name and stays with the extension: "a.b.c" gives ".c" and "a.b".
// Without a dot the extension is ".".
TEST(CrfsWriter, SplitArchiveName) {
  const struct {
    const char* name;
    const char* ext;
    const char* base;
  } cases[] = {{"bg02.ptx", ".ptx", "bg02"}, {"readme", ".", "readme"}, {"a.b.c", ".c", "a.b"}};
  for (const auto& c : cases) {
    const auto [ext, base] = vorn_tools::SplitArchiveName(c.name);
    EXPECT_EQ(ext, c.ext);
    EXPECT_EQ(base, c.base);
  }
}

}  // namespace
