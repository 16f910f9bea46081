// The world's data in the sample game: maps, chips, minimap pictures, event
// records, field tables and music checked against each other, and the built
// files read back through the game's own readers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <tuple>
#include <utility>

#include "Field/TFieldManager.h"
#include "Map/TMapPart.h"
#include "sample_checks/cross_reference_check.h"
#include "sample_fixture.h"
#include "support/mounted_archive.h"

using sample_data_test::SampleFolder;

namespace {

using Problems = std::vector<std::string>;

// The smallest manifest that passes the check, which the cases below break one link at a time.
// town.bmap is a single mesh: its name town.msh also stands for 0_town.msh and, with hit=yes, for
// 2_town.msh. cave.bmap is laid from chips, two rows of two cells, and its chip b1_02 needs both
// 0_cv_b1_02.msh and the picture cvmini.ptx/cv_b1_02. The cases find their lines by exact text, so
// a line respelled here must be respelled there too.
const std::u8string kWorld = u8R"(
[archive main.cr]
table Field.tbl
map town.bmap mesh=town.msh minimap=mini.ptx/town hit=yes events="1:signs.pev:5:0,0,0"
mesh town.msh shape=floor size=8x8
mesh 0_town.msh shape=floor size=8x8
mesh 2_town.msh shape=floor size=8x8
texture mini.ptx/town fill=flat size=4x4
map cave.bmap chips=cv grid="a0_00,empty/a0_00,b1_02" collision=4,4
mesh 0_cv_a0_00.msh shape=floor
mesh 0_cv_b1_02.msh shape=floor
texture cvmini.ptx/cv_a0_00 fill=flat size=4x4
texture cvmini.ptx/cv_b1_02 fill=flat size=4x4
pev signs.pev
[folder bgm]
music town.ogg tone=220 length=0.05
)";

// One row for each map of kWorld, plus null.bmap, which the manifest does not hold: it passes
// because the header's none=null.bmap exempts that value from the file reference. Music is looked
// up in the bgm folder.
const std::u8string kField = u8"MapFile:text:ref=file:none=null.bmap\tKind:u8\tMusic:text:ref=bgm\n"
                             u8"null.bmap\t0\ttown.ogg\n"
                             u8"town.bmap\t0\ttown.ogg\n"
                             u8"cave.bmap\t0\ttown.ogg\n";

// Id 5 is the record that town.bmap's event entry 1 asks for. Problems in a table count rows
// instead, so this same record is "row 1" when its Mesh is wrong.
const std::u8string kSigns = u8"Id:u32\tName:text\tMesh:text:ref=file\n"
                             u8"5\tsign\ttown.msh\n";

// Writes the three sources into a sample folder of its own, loads them and returns what the cross
// reference check reports, empty when all agree. The defaults are the consistent tables, so a case
// passes only what it breaks.
Problems Check(const std::u8string& manifest, const std::u8string& field = kField,
               const std::u8string& signs = kSigns) {
  SampleFolder sample;
  sample.Write("game.manifest", manifest);
  sample.Write("tables/Field.tsv", field);
  sample.Write("events/signs.tsv", signs);
  return vorn_tools::CheckCrossReferences(sample.Load());
}

// Takes out the first occurrence of the line together with the newline after it, hence the size
// plus one. A line that is not found leaves the text whole, and the case then fails for want of
// its problem.
std::u8string Without(std::u8string text, const std::u8string& line) {
  const size_t at = text.find(line);
  if (at != std::u8string::npos) text.erase(at, line.size() + 1);
  return text;
}

// Changes the first occurrence only, and nothing when there is none. The text searched for must
// therefore be long enough to hit the right place: "signs.pev:5:" meets the map's event, not the
// pev entry of the same name.
std::u8string Replaced(std::u8string text, const std::u8string& from, const std::u8string& to) {
  const size_t at = text.find(from);
  if (at != std::u8string::npos) text.replace(at, from.size(), to);
  return text;
}

// The cases below rest on this: if the unedited world already had problems, one of them could be
// taken for the effect of an edit.
TEST(WorldSample, ConsistentMapsPassTheCheck) { EXPECT_EQ(Check(kWorld), Problems{}); }

TEST(WorldSample, MapsChipsPicturesEntriesAndMusicAreCheckedAgainstEachOther) {
  struct Case {
    std::u8string manifest;
    std::u8string field;
    std::u8string signs;
    // A part of the expected message, enough to tell which rule spoke.
    const char* problem;
  } cases[] = {
      {Without(kWorld, u8"mesh 2_town.msh shape=floor size=8x8"), kField, kSigns,
       "town.bmap, hit mesh: no file \"2_town.msh\""},
      {Without(kWorld, u8"mesh 0_cv_b1_02.msh shape=floor"), kField, kSigns,
       "cave.bmap, body chip: no file \"0_cv_b1_02.msh\""},
      {Without(kWorld, u8"texture cvmini.ptx/cv_b1_02 fill=flat size=4x4"), kField, kSigns,
       "cave.bmap, minimap: no texture \"cvmini.ptx/cv_b1_02\""},
      {Replaced(kWorld, u8"minimap=mini.ptx/town", u8"minimap=mini.ptx/gone"), kField, kSigns,
       "town.bmap, minimap: no texture \"mini.ptx/gone\""},
      {Replaced(kWorld, u8"signs.pev:5:", u8"signs.pev:6:"), kField, kSigns, "town.bmap, events: signs.pev has no record 6"},
      {Replaced(kWorld, u8"signs.pev:5:", u8"posts.pev:5:"), kField, kSigns,
       "town.bmap, events: no event records \"posts.pev\""},
      {kWorld, Without(kField, u8"cave.bmap\t0\ttown.ogg"), kSigns, "cave.bmap: no Field.tbl row"},
      {kWorld, kField + u8"lost.bmap\t0\ttown.ogg\n", kSigns, "column MapFile: no file \"lost.bmap\""},
      {kWorld, kField + u8"town2.bmap\t0\tnight.ogg\n", kSigns, "column Music: no bgm \"night.ogg\""},
      {kWorld, kField, u8"Id:u32\tName:text\tMesh:text:ref=file\n5\tsign\tpost.msh\n",
       "signs.pev row 1, column Mesh: no file \"post.msh\""},
  };
  for (const Case& c : cases) {
    const Problems problems = Check(c.manifest, c.field, c.signs);
    bool found = false;
    // One matching problem is enough, since an edit may break more than one link: the row for
    // town2.bmap with night.ogg names a missing map as well as missing music.
    for (const std::string& p : problems) found |= p.find(c.problem) != std::string::npos;
    EXPECT_TRUE(found) << c.problem << "\n got: " << ::testing::PrintToString(problems);
  }
}

TEST(WorldSample, TheFieldObjectsRulesAreChecked) {
  // kField with a KeepState column, set to 1 for cave.bmap alone, so that the ExtraPopPoint.pev
  // entry added to that map below breaks the rule for maps that keep their objects.
  const std::u8string keptField = u8"MapFile:text:ref=file:none=null.bmap\tKind:u8\tMusic:text:ref=bgm\tKeepState:u8\n"
                                  u8"null.bmap\t0\ttown.ogg\t0\n"
                                  u8"town.bmap\t0\ttown.ogg\t0\n"
                                  u8"cave.bmap\t0\ttown.ogg\t1\n";
  // ASCII letters, one byte each, so the name is exactly 255 bytes long: the shortest that is
  // refused.
  const std::u8string longName(255, u8'n');
  // kWorld ends inside [folder bgm], so the first case opens [archive main.cr] again before it
  // adds its motions. The signs are left at their default throughout.
  struct Case {
    std::u8string manifest;
    std::u8string field;
    const char* problem;
  } cases[] = {
      {kWorld + u8"[archive main.cr]\nmotions treasure00.ani frames=10,20\n", kField,
       "treasure00.ani: a treasure box needs motions 0 to 2"},
      {kWorld, kField + longName + u8"\t0\ttown.ogg\n", "is 255 bytes or longer"},
      {Replaced(kWorld, u8"collision=4,4", u8"collision=4,4 events=\"2:ExtraPopPoint.pev:1:0,0,0\""), keptField,
       "cave.bmap: a map that keeps its objects holds ExtraPopPoint.pev rows"},
  };
  for (const Case& c : cases) {
    const Problems problems = Check(c.manifest, c.field);
    bool found = false;
    for (const std::string& p : problems) found |= p.find(c.problem) != std::string::npos;
    EXPECT_TRUE(found) << c.problem << "\n got: " << ::testing::PrintToString(problems);
  }
  // The counterpart of the first case: frames=10,20 gives motions 0 and 1 only, while a third
  // number adds motion 2 and satisfies the rule.
  EXPECT_EQ(Check(kWorld + u8"[archive main.cr]\nmotions treasure00.ani frames=10,20,40\n"), Problems{});
}

// The new maps and the list of script names are put in before [folder bgm], so that the maps still
// belong to the archive, and the replacement ends with that header because it was part of the text
// replaced.
TEST(WorldSample, WhatTheRecordsStatementsNameExists) {
  // The sign's record runs the statements; town.bmap gets points 0 and 2, a
  // staged square "sq" its stages a and b, only a with point 3.
  const std::u8string world =
      Replaced(Replaced(kWorld, u8"hit=yes events=", u8"hit=yes placements=\"0:0,0,0:0,0,1;2:1,0,1:0,0,1\" events="),
               u8"[folder bgm]",
               u8"map sqa.bmap mesh=town.msh placements=\"3:0,0,0:0,0,1\"\n"
               u8"map sqb.bmap mesh=town.msh placements=\"0:0,0,0:0,0,1\"\n"
               u8"[names script]\nTownChange\nMapChange\nIdDoorOpen\nVisualOff\nSetExt\n[folder bgm]");
  // The two stages need rows of their own, or the passing check below would report them as maps
  // without one.
  const std::u8string field = kField + u8"sqa.bmap\t0\ttown.ogg\nsqb.bmap\t0\ttown.ogg\n";
  // Builds the table with a single record 5. The doubled backslashes in the arguments put the
  // characters \r\n into the cell rather than real line ends, so a text of several lines stays
  // within one table row.
  auto signs = [](const std::u8string& settings, const std::u8string& event) {
    return u8"Id:u32\tName:text\tMesh:text:ref=file\tSettings:text\tEvent:text\n5\tsign\ttown.msh\t" + settings + u8"\t" +
           event + u8"\n";
  };
  // What must pass: sq.bmap is no map itself but is found through its stages, and the point
  // 4294967295, the largest 32-bit number, is accepted though neither stage has it. IdDoorOpen:1
  // and VisualOff:1 mean the map's event entry 1, not the record's id 5, and VisualOff also takes
  // "me" in place of a number.
  EXPECT_EQ(Check(world, field,
                  signs(u8"Door\\r\\nSetExt:cloth01.exm\\r\\nifGlobalFlg(3==1)\\r\\nVisualOff:me\\r\\nend",
                        u8"SetGlobalFlg(3=1)\\r\\nMapChange:town.bmap:2\\r\\nTownChange:sq.bmap:4294967295\\r\\n"
                        u8"IdDoorOpen:1:90\\r\\nVisualOff:1")),
            Problems{});
  struct Case {
    std::u8string settings, event;
    const char* problem;
  } cases[] = {
      {u8"", u8"Notice", "town.bmap, entry 1, signs.pev record 5: no script \"Notice\" (sample/events/signs.tsv:2)"},
      {u8"Door\\r\\nShine:1", u8"", "no script \"Shine\""},
      {u8"", u8"MapChange:gone.bmap:0", "MapChange leads to no map \"gone.bmap\""},
      {u8"", u8"MapChange:town.bmap:1", "MapChange: town.bmap has no point 1"},
      {u8"", u8"TownChange:sq.bmap:3", "TownChange: sqb.bmap has no point 3"},
      {u8"", u8"IdDoorOpen:7:90", "IdDoorOpen: the map has no event object 7"},
      {u8"", u8"VisualOff:8", "VisualOff: the map has no event object 8"},
  };
  for (const Case& c : cases) {
    const Problems problems = Check(world, field, signs(c.settings, c.event));
    bool found = false;
    for (const std::string& p : problems) found |= p.find(c.problem) != std::string::npos;
    EXPECT_TRUE(found) << c.problem << "\n got: " << ::testing::PrintToString(problems);
  }
}

// These mistakes already stop the loading, so the error's text is examined and the cross reference
// check is never run. That is why the maps can name a mesh the manifest does not hold.
TEST(WorldSample, MapAndRecordEntriesRefuseWhatTheyDoNotKnow) {
  struct Case {
    std::u8string entry;
    std::u8string signs;
    const char* error;
  } cases[] = {
      {u8"map a.bmap mesh=a.msh chips=td grid=empty", kSigns, "a.bmap: a map gives mesh= (single mesh) or chips="},
      {u8"map a.bmap chips=td grid=\"a0_00,zz_00\"", kSigns, "grid: \"zz_00\" is not a chip"},
      {u8"map a.bmap chips=td grid=\"a0_00/a0_00,a0_00\"", kSigns, "every row needs as many cells as the first"},
      {u8"map a.bmap mesh=a.msh colour=#ffffff", kSigns, "colour"},
      {u8"pev signs.pev", u8"Id:u32\tColour:u8\n1\t2\n", "signs.pev: no record field Colour"},
      {u8"pev signs.pev", u8"Id:u32\tBoxSize:f32\n1\t2\n", "column BoxSize has the wrong type or count"},
      {u8"pev signs.pev", u8"Name:text\nx\n", "the first column is the record id"},
      {u8"pev signs.pev", u8"Id:u32\tTriggerKind:u32\tSettings:text\n3\t4\tDoor\\r\\nHit_Atrribute:1\n",
       "signs.pev record 3: a hit setting needs trigger kind 1"},
      {u8"pev signs.pev", u8"Id:u32\tTriggerKind:u32\tSettings:text\n4\t2\tHit_EffectId:7\n",
       "signs.pev record 4: a hit setting needs trigger kind 1"},
  };
  // The table is written for the map entries too, which do not name it; only the pev cases depend
  // on its content.
  for (const Case& c : cases) {
    SampleFolder sample;
    sample.Write("game.manifest", u8"[archive main.cr]\n" + c.entry + u8"\n");
    sample.Write("events/signs.tsv", c.signs);
    // The entry is copied into a plain string because char8_t text cannot be streamed into the
    // failure message.
    EXPECT_THAT(sample.LoadError(), ::testing::HasSubstr(c.error)) << std::string(c.entry.begin(), c.entry.end());
  }
}

// Builds the real sample, then reads it back from the written archive. Event records are checked
// by position, so an entry added before others in a map's manifest line shifts the numbers used
// here.
TEST(WorldSample, TheBuiltSampleReadsThroughTheGamesReaders) {
  // Declared before the archive and the readers, so it is destroyed after them.
  vorn_test::TempDir dir;
  const vorn_tools::SampleGameSources sources = vorn_tools::LoadSampleGame(VORN_SAMPLE_MANIFEST);
  vorn_tools::WriteSampleGame(sources, dir.Path());
  vornSDK::VTL::smart_ptr<vornSDK::Utility::CRFileSystem> archive(new vornSDK::Utility::CRFileSystem);
  ASSERT_TRUE(archive->Open(dir.Native() + "main/cr/main.cr"));
  vornSDK::Utility::CFileSystemManager fileSystems;
  fileSystems.AddFileSystem(archive);

  TFieldManager fields(fileSystems);
  EXPECT_EQ(fields.SetCurrentMap("dun01_01_00.bmap")->keepState, 1);
  EXPECT_EQ(fields.SetCurrentMap("hus00f_07_00.bmap")->texturePack, "townnight.ptx");
  // A map without a row gets the row of null.bmap, not a null pointer.
  EXPECT_EQ(fields.SetCurrentMap("elsewhere.bmap")->mapFile, "null.bmap");
  // The map is given by name: the dungeon's music is found although the last map set was an
  // unknown one.
  EXPECT_EQ(*fields.GetFieldMusic("dun01_01_00.bmap"), "bgm02.ogg");
  // A set, because several boxes may share a kind; what counts is that each of the six occurs and
  // no other.
  std::set<uint16_t> kinds;
  for (const TTreasureRecord& row : *fields.GetTreasureList()) kinds.insert(row.kind);
  EXPECT_EQ(kinds, (std::set<uint16_t>{1, 2, 3, 4, 5, 6}));
  EXPECT_NE(fields.GetTreasureBox(1), nullptr);
  EXPECT_NE(fields.GetTreasureBox(2), nullptr);
  for (uint16_t floor : {0, 1, 2}) {
    // GetExtraField takes no floor itself, so the floor has to be set before each call.
    fields.SetFloor(floor);
    EXPECT_NE(fields.GetExtraField(), nullptr) << floor;
  }
  EXPECT_EQ(fields.GetExtraBosses().at(1).groupCount, 2) << "the empty and the zero-weight groups are left out";

  const TMapPart dungeon("dun01_01_00.bmap", fileSystems);
  EXPECT_EQ(dungeon.kind, 1u);
  EXPECT_EQ(dungeon.columns, 4u);
  EXPECT_EQ(dungeon.rows, 4u);
  EXPECT_NE(dungeon.GetCell(1, 1), 0) << "a quarter of the block in the middle, on its floor";
  EXPECT_EQ(dungeon.GetCollisionCellWidth(), 4.0f);
  // Fatal when it fails, since the lines below index into the records, up to number 17.
  ASSERT_EQ(dungeon.eventRecords.size(), 19u)
      << "a box, two exits, a pop point, thirteen map events, the stairs, the guild request's watch";
  EXPECT_EQ(dungeon.eventRecords[0].fileName, "TreasureBox.pev");
  EXPECT_EQ(dungeon.eventRecords[1].fileName, "exits.pev");
  EXPECT_EQ(dungeon.eventRecords[2].fileName, "PopPoint.pev");
  EXPECT_TRUE(dungeon.eventRecords[0].meshName.empty()) << "\"triangle.msh\" stands for no mesh";
  const TMapEventRecord& door = dungeon.eventRecords[6];
  EXPECT_EQ(door.fileName, "dungeon.pev");
  EXPECT_EQ(door.bodyCollisionMesh, "door00.msh");
  EXPECT_EQ(door.settingsText, "Door\r\nHit_Atrribute:1:1:1:1:1:1:1:0:1") << "lines end in CR LF";

  // Both towns have the storage keeper's counter, the new game's also the
  // weapon shop's, the item shop's and the alchemist's counters with their
  // keepers, the way to the informant's lodging, the coin counter, the posed
  // person, the gate to the extra dungeon's hill and the forge's door, the
  // night street the scholar, the informant, the scholar's scene, the report of
  // a carried-over save and the three tutorials' signposts, both the way on to
  // the town square. Both read the town's camera form.
  for (const auto& [name, records] : {std::tuple{"id_00.bmap", 20u}, std::tuple{"hus00f_07_00.bmap", 16u}}) {
    const TMapPart town(name, fileSystems);
    EXPECT_EQ(town.kind, 0u) << name;
    EXPECT_EQ(town.fogFlag, 1) << name;
    EXPECT_EQ(town.minimapTextureName, "townmini.ptx/town");
    EXPECT_EQ(town.cameraCollision.present, 1) << name;
    EXPECT_EQ(town.hitCollision.present, 1);
    // The totals differ, but the entries checked in this loop stand at the same positions in both
    // maps; what only one of them has comes later in its list.
    ASSERT_EQ(town.eventRecords.size(), records);
    // Compared byte for byte, so this also shows that text beyond ASCII survives the writing and
    // reading.
    EXPECT_EQ(town.eventRecords[0].eventText, "Comment:井戸の底は魔物の住みかだ。近寄るべからず。");
    EXPECT_EQ(town.eventRecords[4].eventText, "SavePoint");
    EXPECT_EQ(town.eventRecords[5].eventText, "Inn");
    EXPECT_EQ(town.eventRecords[6].eventText, "EnemyBook");
    EXPECT_EQ(town.eventRecords[7].eventText, "Barn");
    EXPECT_FLOAT_EQ(town.eventRecords[2].modelScale, 0.5f);
    EXPECT_EQ(town.placements.count(0), 1u);
  }
  EXPECT_EQ(TMapPart("hus00f_07_00.bmap", fileSystems).placements.count(1), 1u);
  const TMapPart firstTown("id_00.bmap", fileSystems);
  // Guards the indices up to 19 on this newly read map.
  ASSERT_EQ(firstTown.eventRecords.size(), 20u);
  EXPECT_EQ(firstTown.eventRecords[1].eventText, "MapChange:dun01_01_00.bmap:0") << "the way down into the well";
  EXPECT_EQ(firstTown.eventRecords[8].eventText, "WeponShop");
  EXPECT_EQ(firstTown.eventRecords[9].eventText, "ItemShop");
  EXPECT_EQ(firstTown.eventRecords[10].eventText, "BuildUp") << "the alchemist, on the first town only";
  EXPECT_EQ(firstTown.eventRecords[11].meshName, "npc02.tob") << "the weapon dealer";
  EXPECT_EQ(firstTown.eventRecords[12].eventText, "TownChange:hus00f_11_00.bmap:0") << "the way to the informant";
  EXPECT_EQ(firstTown.eventRecords[13].meshName, "npc06.tob") << "the alchemist";
  EXPECT_EQ(firstTown.eventRecords[14].meshName, "npc03.tob") << "the item dealer";
  EXPECT_EQ(firstTown.eventRecords[15].eventText, "Scholar") << "the coin exchange";
  EXPECT_EQ(firstTown.eventRecords[16].settingsText, "SetExt:cloth01.exm\r\nStopAnimationNo:12:30") << "held in a pose";
  // The target is named without its stage letter, as with sq.bmap above, and the number after it
  // is the point of arrival there.
  EXPECT_EQ(firstTown.eventRecords[17].eventText, "TownChange:twn00f_00_00.bmap:5") << "the way on to the square";
  EXPECT_EQ(firstTown.placements.count(5), 1u) << "where the way back from the square arrives";
  EXPECT_EQ(firstTown.eventRecords[18].eventText, "TownChange:hus00f_09_00.bmap:1") << "the gate to the hill";
  EXPECT_EQ(firstTown.placements.count(20), 1u) << "where the hill's way back arrives";
  EXPECT_EQ(firstTown.eventRecords[19].eventText, "TownChange:hus00f_05_00.bmap:1") << "the forge's door";
  EXPECT_EQ(firstTown.placements.count(6), 1u) << "where the forge's way out arrives";
  // The forge: the blacksmith's counter, the blacksmith, his barrel, the
  // trader's counter and the trader; its way out leads to point 6.
  const TMapPart forge("hus00f_05_00.bmap", fileSystems);
  ASSERT_EQ(forge.eventRecords.size(), 6u);
  EXPECT_EQ(forge.eventRecords[0].eventText, "TownChange:id_00.bmap:6");
  EXPECT_EQ(forge.eventRecords[1].eventText, "BlackSmith");
  EXPECT_EQ(forge.eventRecords[2].meshName, "npc04.tob") << "the blacksmith";
  EXPECT_EQ(forge.eventRecords[3].eventText, "CopperWepon") << "the blacksmith's barrel";
  EXPECT_EQ(forge.eventRecords[4].eventText, "BlackSmithShop");
  EXPECT_EQ(forge.eventRecords[5].meshName, "npc05.tob") << "the trader";
  // Together with the next line this follows the stairs from end to end: the event leads to point
  // 0, and the floor below must have that point.
  EXPECT_EQ(dungeon.eventRecords[17].eventText, "MapChange:dun01_02_00.bmap:0") << "the stairs down";
  EXPECT_EQ(TMapPart("dun01_02_00.bmap", fileSystems).placements.count(0), 1u);
}

}  // namespace
