// The five field tables written into an archive of a test folder, with rows
// that each test changes before the field manager is built from them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Field/TFieldManager.h"
#include "formats/field_table_writer.h"
#include "formats/pop_point_table_writer.h"
#include "support/mounted_archive.h"

namespace field_test {

inline vorn_tools::FieldTableRow FieldRow(const std::string& mapFile, const std::string& music = "bgm01") {
  vorn_tools::FieldTableRow row;
  row.mapFile = mapFile;
  row.areaName = "場所";
  row.music = music;
  return row;
}

struct TableFiles {
  vorn_tools::Bytes field = vorn_tools::MakeFieldTable({FieldRow("null.bmap", "none"), FieldRow("town.bmap")});
  vorn_tools::Bytes treasure = vorn_tools::MakeTreasureTable({{1, 100, 1, 99, 0, 0, 0, 0, 10}});
  vorn_tools::Bytes treasureBox = vorn_tools::MakeTreasureBoxTable({{1, 100, 1}, {2, 200, 0}});
  vorn_tools::Bytes extraField = vorn_tools::MakeExtraFieldTable({{0, "1:2:0.5", "3:4:0.25", "5:6:7"}});
  vorn_tools::Bytes extraBoss = vorn_tools::MakeExtraBossTable({{1, {"1:2:3", "", "", "", ""}}});
  vorn_tools::Bytes popPoint = vorn_tools::MakePopPointTable({});
};

// The tables, their archive and a field manager built from them.
class FieldTables {
 public:
  // The archive of the tables (leaving out any named in `without`).
  vornSDK::VTL::smart_ptr<vornSDK::Utility::CFileSystemManager> Archive(const std::vector<std::string>& without = {}) {
    vorn_test::ArchiveFiles files;
    auto add = [&](const char* name, const vorn_tools::Bytes& bytes) {
      for (const std::string& left : without) {
        if (left == name) return;
      }
      files.push_back({name, bytes});
    };
    add("Field.tbl", tables.field);
    add("Treasure.tbl", tables.treasure);
    add("TreasureBox.tbl", tables.treasureBox);
    add("ExtraField.tbl", tables.extraField);
    add("ExtraBoss.tbl", tables.extraBoss);
    add("PopPoint.tbl", tables.popPoint);
    auto manager = vorn_test::OpenArchiveFileSystems(dir, files, "field" + std::to_string(archives++) + ".cr");
    if (!manager) ADD_FAILURE() << "the table archive did not open";
    return manager;
  }
  TFieldManager& Build() {
    fileSystems = Archive();
    manager.reset(new TFieldManager(*fileSystems));
    return *manager;
  }

  vorn_test::TempDir dir;
  TableFiles tables;
  int archives = 0;
  vornSDK::VTL::smart_ptr<vornSDK::Utility::CFileSystemManager> fileSystems;
  std::unique_ptr<TFieldManager> manager;
};

class FieldTest : public ::testing::Test, public FieldTables {};

}  // namespace field_test
