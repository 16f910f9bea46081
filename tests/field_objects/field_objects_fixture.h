// The objects of a dungeon map on the hero fixture: the map's object manager
// over the field tables and pop-point rows of each test, monster kinds of a
// small model (7, 5000 and 5100 to 5105, radius 0.5), the treasure box model
// with its three motions (or none), the shared shadow, the orb mesh and the
// item meshes. Every test starts with an empty pop-point table, mesh cache
// and orb mesh, and leaves them so.
#pragma once

#include <string>
#include <vector>

#include "Field/TFieldObjectManager.h"
#include "Map/TMapEventRecord.h"
#include "formats/field_table_writer.h"
#include "formats/pop_point_table_writer.h"
#include "hero_fixture.h"
#include "support/temp_dir.h"

namespace field_objects_test {

using vornSDK::VTL::smart_ptr;

// A placement row of a ".pev" file.
TMapEventRecord Row(const std::string& file, uint32_t number, uint32_t recordId, const D3DXVECTOR3& position,
                    const D3DXVECTOR3& size = {0, 0, 0});

vorn_tools::FieldTableRow DungeonRow(const std::string& map, uint8_t keep);

class FieldObjectTest : public hero_test::HeroTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Builds the field manager from these tables (and the pop-point rows) and
  // makes the map's object manager current.
  void Tables(const std::vector<vorn_tools::FieldTableRow>& fields,
              const std::vector<vorn_tools::PopPointTableRow>& popPoints = {},
              const std::vector<vorn_tools::TreasureTableRow>& treasures = {},
              const std::vector<vorn_tools::TreasureBoxTableRow>& boxes = {},
              const std::vector<vorn_tools::ExtraFieldTableRow>& extraFields = {});
  TFieldObjectManager& Enter(const std::string& map, const std::vector<TMapEventRecord>& rows);
  // The models, meshes and motions of the field objects as the device's files.
  void MountModels(bool boxMotions);
  // The treasure box model without motions from now on.
  void BoxWithoutMotions();
  // An item filed (not in the bag) with a mesh of its own.
  smart_ptr<TItem> FiledItem(uint32_t itemId, uint32_t kind, uint32_t serial, const std::string& name = "薬草");
  // Presses the check button for the next update.
  void PressCheck();
  void ReleaseCheck();
  void PlaceHero(const D3DXVECTOR3& position) { hero->SetPosition(position); }

  TFieldObjectManager* objects = nullptr;
  std::vector<TMapEventRecord> rows;
  vorn_test::TempDir tableDir;
  vorn_test::TempDir modelDir;
  int archives = 0;
};

}  // namespace field_objects_test
