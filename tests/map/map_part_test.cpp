// The ".bmap" map file read into its map part: every field, both kinds, and
// the damaged files that must stop with the map file and the field named.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "Common/vornException.h"
#include "Map/TMapPart.h"
#include "formats/bmap_writer.h"
#include "formats/pev_writer.h"
#include "support/exception_text.h"
#include "support/memory_stream.h"
#include "support/mounted_archive.h"

namespace {

using namespace vornSDK;
using ::testing::HasSubstr;
using vorn_tools::BmapMap;
using vorn_tools::Bytes;

// Copies the four bytes so that a float can be compared by its exact bit pattern. The fog defaults
// below are stated as bits, and reading the float through a cast integer pointer would break the
// aliasing rules.
uint32_t Bits(float f) {
  uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

// A valid 3 by 2 map with a different value in each cell, so a swapped row and column would show.
// The damage cases start from it and spoil one thing at a time.
BmapMap ChipMap() { return vorn_tools::MakeChipBmap("td", 3, 2, {1, 2, 3, 4, 5, 6}); }

// Parsing needs file systems as well as bytes, because event entries name a pev file that is
// looked up while the map is read. The fixture therefore mounts a small archive holding
// TreasureBox.pev.
class MapPartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vorn_tools::PevRecord record;
    record.name = "box";
    vorn_tools::PevFile pev;
    // Ids 7 and 8 share one record, so an event pointing at either id gets the name "box".
    pev.entries = {{7, record, {}}, {8, record, {}}};
    fileSystems = vorn_test::OpenArchiveFileSystems(dir, {{"TreasureBox.pev", vorn_tools::WritePev(pev)}});
    // A fatal failure in SetUp makes the framework skip the test body, so Parse does not
    // dereference a null pointer.
    ASSERT_TRUE(fileSystems);
  }
  // The name opens the failure messages; the default is the one the damage cases expect.
  TMapPart Parse(const Bytes& bytes, const std::string& name = "test.bmap") {
    auto stream = vorn_test::MemoryStreamOf(bytes);
    return TMapPart(name, stream, *fileSystems);
  }
  std::string FailureText(const Bytes& bytes) {
    return vorn_test::ExceptionText([&] { Parse(bytes); });
  }

  // Declared before the file systems because members are destroyed in reverse order: the directory
  // has to outlast the pointer to the archive mounted from it.
  vorn_test::TempDir dir;
  VTL::smart_ptr<Utility::CFileSystemManager> fileSystems;
};

TEST_F(MapPartTest, ASingleMeshMapWithoutFog) {
  BmapMap m;
  m.kind = 0;
  m.text1 = "town";
  m.text2 = "second";
  // The three bytes come back as 0xFF010203: the first is the highest colour byte, and the alpha
  // is filled in as FF.
  m.background = {1, 2, 3};
  m.minimapTexture = "map.ptx/town";
  m.nearPlane = 0.25f;
  m.viewValues = {2, 3, 4, 5, 6, 7, 8};
  m.valueA = 10;
  m.valueB = 11;
  m.meshName = "hus00f.msh";
  m.hit = vorn_tools::MakeBmapPresentBlock();
  // Three records with two ids. Id 4 comes twice with different vectors, which shows which record
  // survives and leaves two entries in the map.
  m.placements = {{4, {1, 2, 3}, {0, 0, 1}}, {4, {5, 6, 7}, {1, 0, 0}}, {1, {0, 0, 0}, {0, 0, -1}}};
  const TMapPart part = Parse(vorn_tools::WriteBmap(m), "id_00.bmap");
  EXPECT_EQ(part.mapFileName, "id_00.bmap");
  EXPECT_EQ(part.kind, 0u);
  EXPECT_EQ(part.text1, "town");
  EXPECT_EQ(part.text2, "second");
  EXPECT_EQ(part.backgroundColor, 0xFF010203u);
  EXPECT_EQ(part.minimapFlag, 1);
  EXPECT_EQ(part.minimapTextureName, "map.ptx/town");
  EXPECT_EQ(part.nearPlane, 0.25f);
  EXPECT_EQ(part.viewValues[6], 8u);
  EXPECT_EQ(part.fogFlag, 0);
  // A map without fog still gets fog distances and a colour. Both distances are finite with the
  // start below the end, and they are compared as bits so that no rounding can hide a change.
  EXPECT_EQ(Bits(part.fogStart), 0x7EFFFFFFu);
  EXPECT_EQ(Bits(part.fogEnd), 0x7F2AAAAAu);
  EXPECT_EQ(part.fogColor, 0xFFFFFFFFu);
  EXPECT_EQ(part.extraFlag, 0);
  EXPECT_EQ(part.valueA, 10u);
  EXPECT_EQ(part.valueB, 11u);
  EXPECT_EQ(part.meshName, "hus00f.msh");
  // Kind 0 takes its ground from the mesh, so the chip fields stay empty and the cell array stays
  // null. A caller has to check the kind before it asks for cells.
  EXPECT_TRUE(part.chipSetName.empty());
  EXPECT_FALSE(part.cells);
  // The collision blocks follow the mesh name directly.
  EXPECT_EQ(part.bodyCollision.present, 0);
  EXPECT_EQ(part.cameraCollision.present, 0);
  EXPECT_EQ(part.hitCollision.present, 1);
  // No body block: cells of 4.0.
  EXPECT_EQ(part.GetCollisionCellWidth(), 4.0f);
  EXPECT_EQ(part.GetCollisionCellDepth(), 4.0f);
  // A later placement of an id replaces the earlier one.
  ASSERT_EQ(part.placements.size(), 2u);
  EXPECT_EQ(part.placements.at(4).position, D3DXVECTOR3(5, 6, 7));
  EXPECT_EQ(part.placements.at(4).orientation, D3DXVECTOR3(1, 0, 0));
}

TEST_F(MapPartTest, AChipMapWithFogExtraAndEvents) {
  BmapMap m = ChipMap();
  m.fog = vorn_tools::BmapFog{5.0f, 40.0f, {0x10, 0x20, 0x30}};
  m.extra = vorn_tools::BmapExtra{{1, 2, 3, 4, 5, 6, 7, 8, 9}, "extra"};
  // The ids run 8 then 7, against the archive's order, so the record has to be found by id and not
  // by position.
  m.events = {{100, "TreasureBox.pev", 8, {1, 0, 2}, {0, 90, 0}, {1, 1, 1}},
              {101, "TreasureBox.pev", 7, {3, 0, 4}, {0, 0, 0}, {2, 2, 2}}};
  // 6 and 8 differ from each other and from the 4.0 used without a body block, so neither a swap
  // nor the fallback could pass.
  m.body = vorn_tools::MakeBmapBodyBlock(6.0f, 8.0f);
  m.camera = vorn_tools::MakeBmapPresentBlock();
  const TMapPart part = Parse(vorn_tools::WriteBmap(m));
  EXPECT_EQ(part.fogFlag, 1);
  EXPECT_EQ(part.fogStart, 5.0f);
  EXPECT_EQ(part.fogEnd, 40.0f);
  EXPECT_EQ(part.fogColor, 0xFF102030u);
  EXPECT_EQ(part.extraValues[8], 9u);
  EXPECT_EQ(part.extraText, "extra");
  ASSERT_EQ(part.eventRecords.size(), 2u);
  EXPECT_EQ(part.eventRecords[0].number, 100u);
  EXPECT_EQ(part.eventRecords[0].recordId, 8u);
  EXPECT_EQ(part.eventRecords[0].name, "box");
  EXPECT_EQ(part.eventRecords[1].scale, D3DXVECTOR3(2, 2, 2));
  EXPECT_EQ(part.chipSetName, "td");
  // 3 x 2 cells, row 0 first.
  EXPECT_EQ(part.columns, 3u);
  EXPECT_EQ(part.rows, 2u);
  // The column comes first. With three columns, cell (0, 1) is entry 1 * 3 + 0 = 3, which holds 4,
  // and (2, 1) is entry 5, which holds 6.
  EXPECT_EQ(part.GetCell(0, 0), 1);
  EXPECT_EQ(part.GetCell(2, 0), 3);
  EXPECT_EQ(part.GetCell(0, 1), 4);
  EXPECT_EQ(part.GetCell(2, 1), 6);
  EXPECT_EQ(part.GetCollisionCellWidth(), 6.0f);
  EXPECT_EQ(part.GetCollisionCellDepth(), 8.0f);
  EXPECT_EQ(part.cameraCollision.present, 1);
  EXPECT_EQ(part.hitCollision.present, 0);
}

TEST_F(MapPartTest, DamagedFilesNameTheMapAndTheField) {
  // Each case builds its bytes only when the loop reaches it. The 255 letters are reported as 256
  // bytes, so the stored length covers one byte more than the visible text. The count cases write
  // a number larger than the records that follow and expect it to be refused against the data
  // left.
  struct Case {
    const char* what;
    std::function<Bytes()> bytes;
    const char* expected;
  } cases[] = {
      {"kind 2", [] { BmapMap m; m.kind = 2; return vorn_tools::WriteBmap(m); }, "test.bmap: kind: 2 is neither"},
      {"cut in the header", [] { Bytes b = vorn_tools::WriteBmap(BmapMap{}); b.resize(14); return b; },
       "test.bmap: text 1: cut short"},
      {"text over 255", [] { BmapMap m; m.text2 = std::string(255, 'x'); return vorn_tools::WriteBmap(m); },
       "test.bmap: text 2: text of 256 bytes, at most 255"},
      {"event count", [] { BmapMap m; m.eventCount = 1000; return vorn_tools::WriteBmap(m); },
       "test.bmap: event entry count: 1000 records cannot fit"},
      {"placement count", [] { BmapMap m; m.placementCount = 0x10000000; return vorn_tools::WriteBmap(m); },
       "test.bmap: placement count"},
      {"no columns", [] { BmapMap m = ChipMap(); m.columns = 0; m.cells.clear(); return vorn_tools::WriteBmap(m); },
       "test.bmap: chip columns: 0, not 1 to 1024"},
      {"too many rows", [] { BmapMap m = ChipMap(); m.rows = 1025; return vorn_tools::WriteBmap(m); },
       "test.bmap: chip rows: 1025, not 1 to 1024"},
      {"cells cut", [] { BmapMap m = ChipMap(); m.cells.resize(3); return vorn_tools::WriteBmap(m); },
       "test.bmap: chip cells"},
      {"blocks cut", [] { Bytes b = vorn_tools::WriteBmap(ChipMap()); b.pop_back(); return b; },
       "test.bmap: hit collision block: cut short"},
      {"cell size 0", [] { BmapMap m = ChipMap(); m.body = vorn_tools::MakeBmapBodyBlock(0.0f, 4.0f);
                           // One zero side is enough for refusal; the other side here is a valid
                           // 4.
                           return vorn_tools::WriteBmap(m); },
       "test.bmap: body collision block: cell size 0"},
      {"event entry names no pev", [] { BmapMap m; m.events = {{1, "none.pev", 1, {}, {}, {}}};
                                        // This text comes from the lookup of the pev file, so it
                                        // names that file and not the map.
                                        return vorn_tools::WriteBmap(m); },
       "NotFound none.pev"},
  };
  for (const Case& c : cases) EXPECT_THAT(FailureText(c.bytes()), HasSubstr(c.expected)) << c.what;
}

TEST_F(MapPartTest, AMapNoFileSystemHoldsIsNamed) {
  // Without a stream the constructor opens the file by name through the file systems, and the
  // lookup failure carries that name.
  EXPECT_THAT(vorn_test::ExceptionText([&] { TMapPart("gone.bmap", *fileSystems); }),
              HasSubstr("NotFound gone.bmap"));
}

}  // namespace
