// The three hit tables as the hit manager reads them: the fields each file
// leaves out, the key spaces, damaged and missing tables.
#include <gtest/gtest.h>

#include "Common/vornException.h"
#include "Hit/THitManager.h"
#include "formats/battle_table_writer.h"
#include "support/mounted_archive.h"
#include "support/temp_dir.h"

namespace battle_test {
namespace {

using namespace vorn_tools;

// Three well-formed tables without rows. A test replaces just the ones it is about, and the rest
// still read without error.
struct HitTables {
  Bytes weapon = MakeHeroWeponHitTable({});
  Bytes effect = MakeEffectHitTable({});
  Bytes enemy = MakeEnemyHitTable({});
};

class HitTablesTest : public ::testing::Test {
 protected:
  // Every call writes its own archive, hits0.cr, then hits1.cr, because a test may read twice from
  // the same directory. The new file systems replace the previous ones in the member.
  THitManager Read(const HitTables& t, bool withEnemyTable = true) {
    vorn_test::ArchiveFiles files = {{"HeroWeponHit.tbl", t.weapon}, {"EffectHit.tbl", t.effect}};
    if (withEnemyTable) files.push_back({"EnemyHit.tbl", t.enemy});
    fileSystems = vorn_test::OpenArchiveFileSystems(dir, files, "hits" + std::to_string(archives++) + ".cr");
    return THitManager(*fileSystems);
  }
  vorn_test::TempDir dir;
  int archives = 0;
  vornSDK::VTL::smart_ptr<vornSDK::Utility::CFileSystemManager> fileSystems;
};

// The row's look-up key is set * 256 + hit, so set 1, hit 2 is found under 258.
HeroWeponHitRow WeaponRow(uint8_t set, uint8_t hit) {
  HeroWeponHitRow row;
  row.set = set;
  row.hit = hit;
  return row;
}

TEST_F(HitTablesTest, WeaponRowsTakeTheirPartAndContactPointFromSetAndHit) {
  HitTables t;
  // The rows stand on both sides of each boundary. Hits 1 and 127 give selector 2 and hit 128
  // gives 3; sets 34 and 46 give contact mode 2, while sets 35 and 45 give 0.
  t.weapon = MakeHeroWeponHitTable({WeaponRow(34, 127), WeaponRow(35, 128), WeaponRow(45, 1), WeaponRow(46, 1)});
  THitManager hits = Read(t);
  struct Case {
    uint32_t key;
    uint8_t selector;
    uint8_t contactMode;
  } cases[] = {{34 * 256 + 127, 2, 2}, {35 * 256 + 128, 3, 0}, {45 * 256 + 1, 2, 0}, {46 * 256 + 1, 2, 2}};
  for (const Case& c : cases) {
    const THitRecord* row = hits.FindRecord(c.key, false);
    EXPECT_EQ(row->frameSelector, c.selector) << c.key;
    EXPECT_EQ(row->contactPointMode, c.contactMode) << c.key;
    EXPECT_FLOAT_EQ(row->radius, 0.2f);
    EXPECT_EQ(row->pushMode, 2);
    EXPECT_EQ(row->effectRecord, 0);
  }
}

TEST_F(HitTablesTest, KeysAreLookedUpInTheirOwnSpace) {
  HitTables t;
  HeroWeponHitRow first = WeaponRow(1, 2);
  HeroWeponHitRow second = WeaponRow(1, 2);
  second.element = 4;
  t.weapon = MakeHeroWeponHitTable({first, second});
  EffectHitRow carried;
  // 1 * 256 + 2 = 258, so only the carried flag of the look-up tells the two rows apart.
  carried.key = 258;  // the same number as weapon row (1, 2)
  t.effect = MakeEffectHitTable({carried});
  EnemyHitRow monster;
  // A monster's key is monster * 65536 + attack * 256 + hit, here 131072 + 768 + 4 = 131844.
  monster.monster = 2;
  monster.attack = 3;
  monster.hit = 4;
  EnemyHitRow unreachable;
  unreachable.monster = 0;
  t.enemy = MakeEnemyHitTable({monster, unreachable});
  THitManager hits = Read(t);

  EXPECT_EQ(hits.FindRecord(258, false)->element, 4) << "the later row of a key wins";
  EXPECT_EQ(hits.FindRecord(258, true)->effectRecord, 1) << "an effect's hit comes from the effect rows";
  const THitRecord* enemy = hits.FindRecord(2 * 65536 + 3 * 256 + 4, false);
  EXPECT_EQ(enemy->spareByte, 1);
  EXPECT_EQ(enemy->pushMode, 2);
  EXPECT_EQ(hits.GetMonsterRows().size(), 1u) << "the row of monster 0 is refused";
  // 3 * 256 + 4 = 772 lies below the monster keys, so it is sought among the weapon rows, which
  // have no such row. The look-up throws instead of returning null.
  EXPECT_THROW(hits.FindRecord(3 * 256 + 4, false), vornSDK::Common::CNullPointerException);
}

// Keys from 65535 on are sought among the monster rows, so the weapon row of
// set 255, hit 255 is read but never found, and a monster row of that key is.
TEST_F(HitTablesTest, TheMonsterRowsAreSoughtFromKey65535On) {
  HitTables t;
  t.weapon = MakeHeroWeponHitTable({WeaponRow(255, 254), WeaponRow(255, 255)});
  EffectHitRow carried;
  // The effect row takes the boundary key itself, which shows that the carried flag chooses the
  // table before the size of the key counts.
  carried.key = 65535;
  t.effect = MakeEffectHitTable({carried});
  EnemyHitRow first;
  // Attack and hit keep their defaults, and the row is found under 1 * 65536 = 65536, the first
  // key of monster 1.
  first.monster = 1;
  t.enemy = MakeEnemyHitTable({first});
  THitManager hits = Read(t);
  EXPECT_EQ(hits.GetWeaponRows().count(65535), 1u) << "the weapon row is filed with the weapon rows";

  using Table = THitManager::Table;
  // 65534 is set 255, hit 254, the last weapon key a look-up can reach. One higher, the weapon row
  // exists but the search goes to the monster rows, which have nothing there until the second read
  // below.
  struct Case {
    uint32_t key;
    bool carried;
    Table table;
    bool found;
  } cases[] = {{65534, false, Table::Weapon, true},
               {65535, false, Table::Monster, false},
               {65536, false, Table::Monster, true},
               {65535, true, Table::Effect, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "key " << c.key << (c.carried ? " carried" : ""));
    EXPECT_EQ(THitManager::TableOf(c.key, c.carried), c.table);
    ASSERT_EQ(hits.HasRecord(c.key, c.carried), c.found);
    // HasRecord answers for a missing key without throwing, while FindRecord throws, so the row's
    // fields may be read only past this branch.
    if (!c.found) {
      EXPECT_THROW(hits.FindRecord(c.key, c.carried), vornSDK::Common::CNullPointerException);
      continue;
    }
    const THitRecord* row = hits.FindRecord(c.key, c.carried);
    EXPECT_EQ(row->key, c.key);
    EXPECT_EQ(row->effectRecord, c.table == Table::Effect ? 1 : 0);
    EXPECT_EQ(row->spareByte, c.table == Table::Monster ? 1 : 0) << "monster rows carry spare byte 1";
  }

  // Monster 0's attack 255, hit 255 is the one row of monster 0 a look-up reaches.
  EnemyHitRow last;
  // 0 * 65536 + 255 * 256 + 255 = 65535, just enough to reach the monster rows; any smaller key of
  // monster 0 would be sought among the weapon rows.
  last.monster = 0;
  last.attack = 255;
  last.hit = 255;
  t.enemy = MakeEnemyHitTable({first, last});
  THitManager withLast = Read(t);
  ASSERT_TRUE(withLast.HasRecord(65535, false));
  EXPECT_EQ(withLast.FindRecord(65535, false)->spareByte, 1);
}

TEST_F(HitTablesTest, ATableCutShortKeepsItsWholeRowsAndTheLaterTablesAreRead) {
  HitTables t;
  TblWriter weapon = MakeHeroWeponHitWriter();
  AppendHeroWeponHitRow(weapon, WeaponRow(1, 1));
  AppendHeroWeponHitRow(weapon, WeaponRow(1, 2));
  // The cut falls inside the row of index 1, the second, so one whole row is left before it. The
  // effect row of key 7 then shows that reading went on to the next table.
  t.weapon = weapon.BuildCutInsideRow(1, 20);
  EffectHitRow carried;
  carried.key = 7;
  t.effect = MakeEffectHitTable({carried});
  THitManager hits = Read(t);
  EXPECT_EQ(hits.GetWeaponRows().size(), 1u);
  EXPECT_EQ(hits.GetEffectRows().count(7), 1u);
}

TEST_F(HitTablesTest, AMissingTableIsNamed) {
  // The exception is caught by hand because its text matters: it must name the table that is
  // absent, and EXPECT_THROW would check the type alone.
  try {
    Read(HitTables{}, false);
    FAIL() << "no exception";
  } catch (const vornSDK::Common::CException& e) {
    EXPECT_NE(std::string(e.what()).find("EnemyHit.tbl"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace battle_test
