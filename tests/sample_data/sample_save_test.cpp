// Save entries: faults of a save source named with their line, the save's ids
// and worn slots in the cross-reference check, and a player's own save kept
// when the sample game is built again.
#include <gtest/gtest.h>

#include "formats/chapter_save_writer.h"
#include "formats/file_bytes.h"
#include "formats/pe_resource_writer.h"
#include "sample_checks/cross_reference_check.h"
#include "sample_fixture.h"

using sample_data_test::SampleFolder;

namespace {

using Problems = std::vector<std::string>;

// The manifest most tests build on. The archive holds town.bmap only so that a visited statement
// has a file to name; its source is the save text itself, so its content plays no part. The text
// ends inside the [save] section, so a test that appends an entry for another section has to open
// that section first.
const std::u8string kManifest = u8R"(
[archive main.cr]
table WeponItem.tbl
table RingItem.tbl
table GuardItem.tbl
table SkillItem.tbl
table TitleTable.tbl
raw town.bmap source=saves/save00.txt
[save]
save save00.dat source=saves/save00.txt
)";

// Writes the manifest, the tables and the save into the folder. The table rows decide which ids
// the tests may use: 15050 and 15100 are both guard items but differ in Part (0 and 1), and only
// the class bits 0x1 and 0x2 exist.
void Sample(SampleFolder& sample, const std::u8string& save, const std::u8string& manifest = kManifest) {
  sample.Write("game.manifest", manifest);
  sample.Write("tables/WeponItem.tsv", u8"ID:u32:key=item\n4100\n");
  sample.Write("tables/RingItem.tsv", u8"ID:u32:key=item\n4103\n");
  sample.Write("tables/GuardItem.tsv", u8"ID:u32:key=item\tPart:u16\n15050\t0\n15100\t1\n");
  sample.Write("tables/SkillItem.tsv", u8"ID:u32:key=item\n6101\n");
  sample.Write("tables/TitleTable.tsv", u8"ClassBit:u32:key=class\n0x1\n0x2\n");
  sample.Write("saves/save00.txt", save);
}

// Each call uses a folder of its own, so no file of an earlier case can affect the next one.
std::string LoadError(const std::u8string& save, const std::u8string& manifest = kManifest) {
  SampleFolder sample;
  Sample(sample, save, manifest);
  return sample.LoadError();
}

TEST(SampleSaveSource, FaultsNameTheLine) {
  struct Case {
    const char8_t* save;
    const char* message;
  };
  const Case cases[] = {
      {u8"# a comment\nweather rain\n", "sample/saves/save00.txt:2: weather: unknown statement"},
      {u8"item a weapon 4100 upper=open,b\n", "sample/saves/save00.txt:1: item: no socket item b is given above"},
      {u8"item a socket 6101\nitem b weapon 4100 upper=a,a\n",
       "sample/saves/save00.txt:2: item: the socket item a is already set into a socket"},
      {u8"item a socket 6101\n", "sample/saves/save00.txt:1: the socket item a is set into no socket"},
      {u8"item a weapon 4100\nitem b weapon 4100\n", "sample/saves/save00.txt:2: item: the weapon slot is already filled"},
      {u8"item a weapon 4100 upper=-,-,-,-,-,open\n", "sample/saves/save00.txt:1: item: upper= lists at most five"},
      {u8"item a pocket 4100\n", "sample/saves/save00.txt:1: item: unknown place pocket"},
      {u8"item a bag 4100 base=40000\n", "sample/saves/save00.txt:1: item: 40000 is not a number from -32768 to 32767"},
      {u8"minimap 3\n", "sample/saves/save00.txt:1: minimap: 3 is not a number from 0 to 2"},
      {u8"class 0x3 level=2\n", "sample/saves/save00.txt:1: class: 0x3 is not one of the twenty class bits"},
      {u8"flag 7 1\nflag 7 2\n", "sample/saves/save00.txt:2: flag: flag 7 is given twice"},
      {u8"visited town.bmap 10/2\n", "sample/saves/save00.txt:1: visited: cells are rows of 0 and 1"},
      {u8"hero money=5 hp=5\n", "sample/saves/save00.txt:1: hero: the option class= is missing"},
      {u8"book 1 defeats=10000\n", "sample/saves/save00.txt:1: book: 10000 is not a number from 0 to 9999"},
      {u8"book 1 defeats=2 drops=1,0\n", "sample/saves/save00.txt:1: book: drops= gives the three drops"},
      {u8"book 1 defeats=2\nbook 1 defeats=3\n", "sample/saves/save00.txt:2: book: monster 1 is given twice"},
  };
  for (const Case& c : cases) {
    const std::string error = LoadError(c.save);
    // rfind from position 0 can match only at the very start, so this is a prefix test: a message
    // in the table may stop early, but its path and line number must fit exactly.
    EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
  }
  // Here the save is good and the manifest is at fault, so the path and line are those of the
  // manifest: the save entry is its second line, under [main].
  EXPECT_EQ(LoadError(u8"day 1\n", u8"[main]\nsave save00.dat source=saves/save00.txt\n"),
            "sample/game.manifest:2: save, chaptersave and book entries, and only they, go into the [save] section");
}

TEST(SampleSaveSource, TheCheckFindsEveryIdAndTheWornSlots) {
  SampleFolder sample;
  // Right and wrong lines are mixed so that the check must tell them apart. 15100 passes as hands,
  // while 15050, with Part 0, fails both as a ring and as legs. The socket item 6101 is found in
  // the skill table, and class 0x4 has no row in the title table.
  Sample(sample,
      u8"hero money=1 hp=1 class=0x4\n"
      u8"class 0x2 level=3\n"
      u8"item s socket 6101\n"
      u8"item w weapon 4100 upper=s\n"
      u8"item r ring 15050\n"
      u8"item h hands 15100\n"
      u8"item l legs 15050\n"
      u8"item x bag 777\n"
      u8"visited town.bmap 1\n"
      u8"visited cave.bmap 1\n");
  const Problems problems = vorn_tools::CheckCrossReferences(sample.Load());
  EXPECT_EQ(problems, (Problems{
                          "save00.dat: no class \"4\" (sample/saves/save00.txt:1)",
                          "save00.dat: no item \"777\" (sample/saves/save00.txt:8)",
                          "save00.dat: no file \"cave.bmap\" (sample/saves/save00.txt:10)",
                          "save00.dat: item 15050 is not worn in the ring slot (sample/saves/save00.txt:5)",
                          "save00.dat: item 15050 is not worn in the legs slot (sample/saves/save00.txt:7)",
                      }))
      << ::testing::PrintToString(problems);
}

// The grid has two rows of two chips, so four cells: "11/10" gives 2 + 2 and passes, "111" gives 3
// and is reported.
TEST(SampleSaveSource, AChipMapsWalkedCellsAreAsManyAsItsGrid) {
  const std::u8string manifest = kManifest + u8"[archive main.cr]\nmap cave.bmap chips=td grid=\"a0_00,a0_00/a0_00,a0_00\"\n";
  // The first pair spells out its type because the list's element type is deduced from it; the
  // second, in bare braces, is converted to that type.
  for (const auto& [cells, expected] :
       {std::pair<const char8_t*, Problems>{u8"11/10", {}},
        {u8"111", {"save00.dat: cave.bmap has 4 cells, not 3 (sample/saves/save00.txt:1)"}}}) {
    SampleFolder sample;
    Sample(sample, u8"visited cave.bmap " + std::u8string(cells) + u8"\n", manifest);
    // Only problems that start with the save's name are compared, so whatever the check says about
    // the map entry itself does not count.
    Problems saveProblems;
    for (const std::string& problem : vorn_tools::CheckCrossReferences(sample.Load())) {
      if (problem.rfind("save00.dat", 0) == 0) saveProblems.push_back(problem);
    }
    EXPECT_EQ(saveProblems, expected) << ::testing::PrintToString(saveProblems);
  }
}

// The steps share one game folder, and each starts from the files the last one left, so their
// order matters.
TEST(SampleSaveSource, ABuildKeepsAPlayersOwnSave) {
  SampleFolder sample;
  Sample(sample, u8"day 1\n");
  const auto file = sample.Game() / "main" / "save" / "save00.dat";
  vorn_tools::WriteSampleGame(sample.Load(), sample.Game());
  const vorn_tools::Bytes first = vorn_tools::ReadFileBytes(file);
  // Save and copy are equal after a build; this is the state the next step treats as untouched.
  EXPECT_EQ(vorn_tools::ReadFileBytes(vorn_tools::SampleSaveCopy(file)), first);

  // Untouched since the build: a changed source replaces it.
  sample.Write("saves/save00.txt", u8"day 2\n");
  vorn_tools::WriteSampleGame(sample.Load(), sample.Game());
  const vorn_tools::Bytes second = vorn_tools::ReadFileBytes(file);
  EXPECT_NE(second, first);

  // The player saved: the build leaves it and only renews its own copy.
  const vorn_tools::Bytes players = {1, 2, 3};
  // Any bytes unlike the last build's will do to stand for a player's save.
  vorn_tools::WriteFileBytes(file, players);
  sample.Write("saves/save00.txt", u8"day 3\n");
  vorn_tools::WriteSampleGame(sample.Load(), sample.Game());
  EXPECT_EQ(vorn_tools::ReadFileBytes(file), players);
  // second holds the bytes built from day 2, so a difference shows that the copy moved on although
  // the save itself was left alone.
  EXPECT_NE(vorn_tools::ReadFileBytes(vorn_tools::SampleSaveCopy(file)), second);

  // Removed: the build puts the sample's back.
  std::filesystem::remove(file);
  vorn_tools::WriteSampleGame(sample.Load(), sample.Game());
  EXPECT_EQ(vorn_tools::ReadFileBytes(file), vorn_tools::ReadFileBytes(vorn_tools::SampleSaveCopy(file)));
}

TEST(SampleSaveSource, TheOtherChaptersProgramAndSaveAreWrittenInTheirOwnLayoutsAndChecked) {
  const std::u8string manifest = kManifest + u8"[main]\nprogram tk01.exe strings=\"1=11001;2=第一章\"\n"
                                             u8"[save]\nchaptersave save01.dat source=saves/save01.txt\n";
  SampleFolder sample;
  Sample(sample, u8"day 1\n", manifest);
  sample.Write("saves/save01.txt", u8"hero money=7 hp=9 class=0x2\nclass 0x2 level=4\nitem w weapon 4100 max=5 now=4\n"
                                   u8"item x storage 777\nflag 11999 1\n");
  Problems saveProblems;
  for (const std::string& problem : vorn_tools::CheckCrossReferences(sample.Load())) {
    if (problem.rfind("save01.dat", 0) == 0) saveProblems.push_back(problem);
  }
  EXPECT_EQ(saveProblems, (Problems{"save01.dat: no item \"777\" (sample/saves/save01.txt:4)"}))
      << ::testing::PrintToString(saveProblems);

  // The check only reports: the same sources, unknown item 777 included, are still built, and the
  // expected save below contains it.
  vorn_tools::WriteSampleGame(sample.Load(), sample.Game());
  // The manifest is UTF-8, but the program's strings are expected in Shift-JIS: the three
  // characters of string 2 become six bytes.
  EXPECT_EQ(vorn_tools::ReadFileBytes(sample.Game() / "main" / "tk01.exe"),
            vorn_tools::ResourceOnlyPe({{1, "11001"}, {2, "\x91\xE6\x88\xEA\x8F\xCD"}}));
  // The expected save is filled by hand and passed through the same writers, so the comparison
  // tests how the statements are turned into fields, not the byte layout: "max=5 now=4" becomes
  // maxDurability 5 and durability 4.
  vorn_tools::SavedInventory inventory;
  vorn_tools::SavedItem weapon;
  weapon.id = 4100;
  weapon.maxDurability = 5;
  weapon.durability = 4;
  vorn_tools::SavedItem stored;
  stored.id = 777;
  inventory.worn[0] = {weapon};
  inventory.storage = {stored};
  vorn_tools::ChapterSaveContents contents;
  // The block is made from the inventory as it stands, so the worn and stored items have to be in
  // place before this call.
  contents.itemBlock = vorn_tools::ItemManagerBlock(inventory);
  contents.money = 7;
  contents.hitPoints = 9;
  contents.classBit = 0x2;
  contents.classLevels = {1, 4};
  contents.flags = {{11999, 1}};
  EXPECT_EQ(vorn_tools::ReadFileBytes(sample.Game() / "main" / "save" / "save01.dat"),
            vorn_tools::SaveFileBytes(vorn_tools::ChapterSavePayload(contents)));

  for (const auto& [entry, message] :
       {std::pair<const char8_t*, const char*>{u8"[main]\nprogram tk01.exe strings=\"one=11001\"\n",
                                               "program tk01.exe: strings= takes <id>=<text> items"},
        {u8"[main]\nprogram tk01.exe\n", "program tk01.exe: strings= names no string"},
        {u8"[main]\nchaptersave save01.dat source=saves/save01.txt\n", "only they, go into the [save] section"}}) {
    SampleFolder bad;
    Sample(bad, u8"day 1\n", kManifest + entry);
    // A good source is supplied so that the last case can fail only for its section, not for a
    // missing file.
    bad.Write("saves/save01.txt", u8"day 1\n");
    EXPECT_NE(bad.LoadError().find(message), std::string::npos) << bad.LoadError();
  }
}

}  // namespace
