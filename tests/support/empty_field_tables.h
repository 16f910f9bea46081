// The five field tables, empty, as the game's resource file systems: the field
// manager's accessor can then build it in tests that do not look at the
// field's tables. Header only; the including target links the writers.
#pragma once

#include "Global/SharedServices.h"
#include "lib/field_table_writer.h"
#include "lib/pop_point_table_writer.h"
#include "support/mounted_archive.h"
#include "support/temp_dir.h"

namespace vorn_test {

inline void InstallEmptyFieldTables() {
  static TempDir dir;
  static const auto tables = OpenArchiveFileSystems(dir,
                                                    {{"Field.tbl", vorn_tools::MakeFieldTable({})},
                                                     {"Treasure.tbl", vorn_tools::MakeTreasureTable({})},
                                                     {"TreasureBox.tbl", vorn_tools::MakeTreasureBoxTable({})},
                                                     {"ExtraField.tbl", vorn_tools::MakeExtraFieldTable({})},
                                                     {"ExtraBoss.tbl", vorn_tools::MakeExtraBossTable({})},
                                                     {"PopPoint.tbl", vorn_tools::MakePopPointTable({})}},
                                                    "field.cr");
  ResourceFileSystems = tables;
}

}  // namespace vorn_test
