// Item tests: a small set of item files written by the project's writers,
// mounted as the game's resource file systems, and a fresh item manager read
// from them. Rows are added to `files` before Load().
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "Common/vornMemoryStream.h"
#include "Item/TItemManager.h"
#include "Status/THeroStatus.h"
#include "Utility/vornFileSystemManager.h"
#include "formats/item_table_writer.h"
#include "support/temp_dir.h"

namespace item_test {

struct ItemFiles {
  std::vector<vorn_tools::ItemTableRow> tables[12];
  std::vector<std::pair<uint32_t, std::vector<uint32_t>>> skillRanks, magicRanks;
  std::vector<vorn_tools::RecipeRow> recipes;
  std::vector<vorn_tools::ItemTableRow>& operator[](vorn_tools::ItemTable t) { return tables[static_cast<int>(t)]; }
};

// A row of the table's kind with the fields most tests need.
vorn_tools::ItemTableRow Row(uint32_t id, const char* name = "item");
vorn_tools::ItemTableRow WeaponRow(uint32_t id, uint16_t base, uint16_t limit, uint32_t level);

// A growing stream to save into, and its contents so far.
vornSDK::Common::CMemoryStream SaveStream();
vorn_tools::Bytes Contents(vornSDK::Common::CMemoryStream& stream);
void Rewind(vornSDK::Common::CMemoryStream& stream);

class ItemTest : public ::testing::Test {
 protected:
  ItemTest();
  ~ItemTest() override;
  // Records of this fixture's own kinds for the starting items' ids (so that
  // the manager can be made), and any rows the test added.
  void AddStartingRows();
  // Mounts the files and makes the manager (tables read, starting items given).
  TItemManager& Load();
  // Mounts the files and reads only the tables into an empty manager.
  TItemManager& LoadTablesOnly();
  void Mount();
  THeroStatus& Hero();

  ItemFiles files;
  vorn_test::TempDir dir;
  int archives = 0;
};

}  // namespace item_test
