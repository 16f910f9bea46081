// The cross-reference check: each broken reference named by table, row,
// column and missing name; key spaces, patterns, "none" values, name lists
// and meshes' textures.
#include <gtest/gtest.h>

#include "sample_checks/cross_reference_check.h"
#include "sample_fixture.h"

using sample_data_test::SampleFolder;

namespace {

const std::u8string kManifest = u8R"(
[archive main.cr]
table Item.tbl
table Shop.tbl header=plain
texture icon.ptx/potion fill=flat size=4x4
mesh chest.msh texture=icon.ptx/potion
[folder bgm]
music town.ogg tone=220 length=0.05
[names script]
Inn
)";

const std::u8string kItems = u8R"(# items
ID:u32:key=item	Name:text	Icon:text:ref=texture	Model:text:ref=file:as=*.msh
5001	薬草	icon.ptx/potion	chest
0x138A	毒消し	icon.ptx/potion	chest
)";

// The default manifest and items agree with each other, so the problems a test gets back come from
// the shop table or from what it passes in place of the defaults.
std::vector<std::string> Check(const std::u8string& shop, const std::u8string& manifest = kManifest,
                               const std::u8string& items = kItems) {
  SampleFolder sample;
  sample.Write("game.manifest", manifest);
  sample.Write("tables/Item.tsv", items);
  sample.Write("tables/Shop.tsv", shop);
  return vorn_tools::CheckCrossReferences(sample.Load());
}

using Problems = std::vector<std::string>;

// The name spaces come from different places: item from the key column of the item table, script
// from the [names script] list and bgm from the music in [folder bgm].
TEST(CrossReference, ConsistentSampleHasNoProblems) {
  EXPECT_EQ(Check(u8"Item:u32:ref=item\tScript:text:ref=script\tMusic:text:ref=bgm\n"
                  u8"5001\tInn\ttown.ogg\n"
                  u8"5002\tInn\ttown.ogg\n"   // 0x138A is 5002
                  u8"0\t\t\n"),               // nothing named
            Problems{});
}

TEST(CrossReference, BrokenReferencesNameTableRowColumnAndName) {
  const Problems problems = Check(u8"Item:u32:ref=item\tIcon:text:ref=texture\n"
                                  u8"5001\ticon.ptx/potion\n"
                                  u8"# a comment line does not count as a row\n"
                                  u8"9999\ticon.ptx/potion\n"
                                  u8"5002\ticon.ptx/ether\n");
  EXPECT_EQ(problems, (Problems{
                          "Shop.tbl row 2, column Item: no item \"9999\" (sample/tables/Shop.tsv:4)",
                          "Shop.tbl row 3, column Icon: no texture \"icon.ptx/ether\" (sample/tables/Shop.tsv:5)",
                      }));
}

TEST(CrossReference, PatternsNoneValuesAndUnknownSpaces) {
  // With none=-1 the value -1 names nothing and 0 loses that meaning, so the 0 in row 2 is looked
  // up as an item and refused. The unknown space "map" is reported once for its column, at the
  // header's line and without a row, after the problems of the rows.
  const Problems problems =
      Check(u8"Model:text:ref=file:as=*.msh\tPrev:i32:ref=item:none=-1\tMap:text:ref=map\n"
            u8"chest\t-1\tdun01\n"
            u8"barrel\t0\t\n"
            u8"chest.msh\t-1\t\n");  // already ending as the pattern ends
  EXPECT_EQ(problems, (Problems{
                          "Shop.tbl row 2, column Model: no file \"barrel.msh\" (sample/tables/Shop.tsv:3)",
                          "Shop.tbl row 2, column Prev: no item \"0\" (sample/tables/Shop.tsv:3)",
                          "Shop.tbl column Map: nothing provides the name space \"map\" (sample/tables/Shop.tsv:1)",
                      }));
}

TEST(CrossReference, KeysAreUniqueAndMeshTexturesExist) {
  const std::u8string items = kItems + u8"5001\t重複\ticon.ptx/potion\tchest\n";
  std::u8string manifest = kManifest + u8"[archive main.cr]\nmesh door.msh texture=icon.ptx/door\n";
  // The shop's column has no ref=, so its value 1 is not looked up and adds no problem to the two
  // expected.
  const Problems problems = Check(u8"Item:u32\n1\n", manifest, items);
  // The size is asserted before the list is indexed, since a shorter list would be read past its
  // end.
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_EQ(problems[0],
            "Item.tbl row 3, column ID: item \"5001\" is already defined at sample/tables/Item.tsv:3 "
            "(sample/tables/Item.tsv:5)");
  EXPECT_EQ(problems[1], "door.msh, texture: no texture \"icon.ptx/door\" (sample/game.manifest:12)");
}

}  // namespace

namespace {

// None of these columns carries a ref= mark; the check knows them by table and column. Each table
// has one value that passes, such as armour kind 8 at the upper bound, beside values that do not,
// such as 0 and 9 just outside the range 1-8.
TEST(CrossReference, ItemKindsAndSocketPicturesNameWhatTheItemMenuCanDraw) {
  SampleFolder sample;
  sample.Write("game.manifest", u8"[archive main.cr]\ntable WeponItem.tbl\ntable GuardItem.tbl\ntable SkillItem.tbl\n");
  sample.Write("tables/WeponItem.tsv", u8"ID:u32:key=item\tKind:text\n4100\t剣\n4101\t弓\n");
  sample.Write("tables/GuardItem.tsv", u8"ID:u32:key=item\tKindBits:u16\n15050\t8\n15100\t0\n15200\t9\n");
  sample.Write("tables/SkillItem.tsv", u8"ID:u32:key=item\tExtraText:text\n6101\thole_icon00_skil\n6201\tstone\n");
  const Problems problems = vorn_tools::CheckCrossReferences(sample.Load());
  ASSERT_EQ(problems.size(), 4u) << ::testing::PrintToString(problems);
  // A search backwards from position 0 can match at the start alone, so this tests how the message
  // begins. With the next check it leaves the words in between open.
  EXPECT_EQ(problems[0].rfind("WeponItem.tbl row 2, column Kind: ", 0), 0u) << problems[0];
  EXPECT_NE(problems[0].find("is none of the nine weapon kinds (sample/tables/WeponItem.tsv:3)"), std::string::npos);
  EXPECT_EQ(problems[1], "GuardItem.tbl row 2, column KindBits: 0 is no armour kind 1-8 (sample/tables/GuardItem.tsv:3)");
  EXPECT_EQ(problems[2], "GuardItem.tbl row 3, column KindBits: 9 is no armour kind 1-8 (sample/tables/GuardItem.tsv:4)");
  EXPECT_EQ(problems[3],
            "SkillItem.tbl row 2, column ExtraText: no picture \"stone\" in the interface's sprite table "
            "(sample/tables/SkillItem.tsv:3)");
}

}  // namespace

namespace {

// The game keys a monster's hit rows by the monster that plays the motions,
// so a monster sharing another's motions needs rows of its own.
TEST(CrossReference, EveryMonsterHasTheHitRowsOfTheMotionsItPlays) {
  SampleFolder sample;
  // Hit 1 is set on two frames of motion 1, yet a monster without its row is to be reported once,
  // not once for each frame.
  sample.Write("game.manifest", u8"[archive main.cr]\ntable EnemyStatus.tbl\ntable EnemyHit.tbl\n"
                                u8"motions mon.ani frames=10,10 keys=\"1:AddHit:2:1;1:AddHit:6:1;1:AddHit:4:2\"\n");
  sample.Write("tables/EnemyStatus.tsv", u8"MonsterId:u32:key=monster\tAnimationFile:text:ref=file\n"
                                         u8"1\tmon.ani\n"
                                         u8"7\tmon.ani\n");
  // The three key parts add up to one number: monster * 65536 + attack * 256 + hit. Monster 1 has
  // rows for both hits; monster 7 has hit 2 alone and lacks 7 * 65536 + 1 * 256 + 1 = 459009.
  sample.Write("tables/EnemyHit.tsv", u8"Monster:u16:keypart=enemyhit*65536\tAttack:u8:keypart=enemyhit*256\t"
                                      u8"Hit:u8:keypart=enemyhit*1\n"
                                      u8"1\t1\t1\n1\t1\t2\n7\t1\t2\n");
  const Problems problems = vorn_tools::CheckCrossReferences(sample.Load());
  EXPECT_EQ(problems, (Problems{"EnemyStatus.tbl row 2: monster 7 plays mon.ani, whose AddHit key of motion 1 (hit 1) "
                                "has no enemyhit \"459009\" (sample/tables/EnemyStatus.tsv:3)"}));
}

// A monster's hit numbers of 128 and up are looked up as they are: the hero's
// ring rule (one row per element) is not the monster's.
TEST(CrossReference, AMonstersHighHitNumberIsAskedForItsOwnKeyOnly) {
  // The first case has the row of hit 130 itself and passes. The second has rows for hits 131 to
  // 136 but not for 130, and they must not stand in for it: the key asked for is 3 * 65536 + 256 +
  // 130 = 196994.
  struct Case {
    const char8_t* rows;
    Problems expected;
  } cases[] = {
      {u8"3\t1\t130\n", {}},
      {u8"3\t1\t131\n3\t1\t132\n3\t1\t133\n3\t1\t134\n3\t1\t135\n3\t1\t136\n",
       {"EnemyStatus.tbl row 1: monster 3 plays mon.ani, whose AddHit key of motion 1 (hit 130) has no enemyhit "
        "\"196994\" (sample/tables/EnemyStatus.tsv:2)"}},
  };
  for (const Case& c : cases) {
    SampleFolder sample;
    sample.Write("game.manifest", u8"[archive main.cr]\ntable EnemyStatus.tbl\ntable EnemyHit.tbl\n"
                                  u8"motions mon.ani frames=10,10 keys=\"1:AddHit:2:130\"\n");
    sample.Write("tables/EnemyStatus.tsv", u8"MonsterId:u32:key=monster\tAnimationFile:text:ref=file\n3\tmon.ani\n");
    // The header is made a string first because the rows are a plain pointer, and two character
    // pointers cannot be added.
    sample.Write("tables/EnemyHit.tsv", std::u8string(u8"Monster:u16:keypart=enemyhit*65536\tAttack:u8:keypart=enemyhit*256\t"
                                                      u8"Hit:u8:keypart=enemyhit*1\n") +
                                            c.rows);
    // Standard streams do not print char8_t text as of C++20, so the rows are viewed as plain
    // characters for the failure message.
    EXPECT_EQ(vorn_tools::CheckCrossReferences(sample.Load()), c.expected) << reinterpret_cast<const char*>(c.rows);
  }
}

}  // namespace
