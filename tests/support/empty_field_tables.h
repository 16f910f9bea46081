// The five field tables and the battle tables (hit, class, experience,
// passive and monster tables), empty, as the game's resource file systems: the
// field, hit and status managers' accessors can then build them in tests that
// do not look at those tables. Header only; the including target links the
// writers.
#pragma once

#include "Global/SharedServices.h"
#include "formats/battle_table_writer.h"
#include "formats/field_table_writer.h"
#include "formats/pop_point_table_writer.h"
#include "support/mounted_archive.h"
#include "support/temp_dir.h"

namespace vorn_test {

// The battle tables, empty, for archives of tables that tests put together.
inline ArchiveFiles EmptyBattleTables() {
  return {{"HeroWeponHit.tbl", vorn_tools::MakeHeroWeponHitTable({})},
          {"EffectHit.tbl", vorn_tools::MakeEffectHitTable({})},
          {"EnemyHit.tbl", vorn_tools::MakeEnemyHitTable({})},
          {"TitleTable.tbl", vorn_tools::MakeClassTable({})},
          {"Exp.tbl", vorn_tools::MakeExpTable({})},
          {"ExtraExp.tbl", vorn_tools::MakeExpTable({})},
          {"PassiveTable.tbl", vorn_tools::MakePassiveTable({})},
          {"EnemyStatus.tbl", vorn_tools::MakeMonsterTable({})}};
}

// With the battle tables added to the files.
inline ArchiveFiles WithEmptyBattleTables(ArchiveFiles files) {
  for (auto& table : EmptyBattleTables()) files.push_back(std::move(table));
  return files;
}

inline void InstallEmptyFieldTables() {
  static TempDir dir;
  static const auto tables = OpenArchiveFileSystems(dir, WithEmptyBattleTables(
                                                    {{"Field.tbl", vorn_tools::MakeFieldTable({})},
                                                     {"Treasure.tbl", vorn_tools::MakeTreasureTable({})},
                                                     {"TreasureBox.tbl", vorn_tools::MakeTreasureBoxTable({})},
                                                     {"ExtraField.tbl", vorn_tools::MakeExtraFieldTable({})},
                                                     {"ExtraBoss.tbl", vorn_tools::MakeExtraBossTable({})},
                                                     {"PopPoint.tbl", vorn_tools::MakePopPointTable({})}}),
                                                    "field.cr");
  ResourceFileSystems = tables;
}

}  // namespace vorn_test
