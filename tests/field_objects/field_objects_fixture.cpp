/*
 * Builds the world that the field object tests run in and takes it down again. SetUp files item
 * records, model files and monster kinds and empties the shared tables and caches; a test then
 * calls Tables to write its own tables into an archive and rebuild the field manager from them,
 * and Enter to create a map's object manager and set it up. Enter has to follow Tables, because
 * Tables leaves the current map and releases the field manager. The managers, the resource file
 * systems and the mesh caches are reached through global functions and variables, so TearDown
 * clears what SetUp and the test put there.
 */
#include "field_objects_fixture.h"

#include "Char/composite/TButtonEvent.h"
#include "Field/FieldObjectMeshes.h"
#include "Field/TBodyRegistry.h"
#include "Field/TFieldManager.h"
#include "Map/TMapCollision.h"
#include "dx/dx8_3d/vornCollisionMesh.h"
#include "Field/TPopPoint.h"
#include "Global/SharedServices.h"
#include "Item/TItemManager.h"
#include "Status/TStatusManager.h"
#include "sample_world/character_model_files.h"
#include "formats/ani_writer.h"
#include "formats/exm_writer.h"
#include "formats/msh_writer.h"
#include "formats/ptx_writer.h"
#include "support/empty_field_tables.h"
#include "support/mounted_archive.h"

namespace field_objects_test {

using namespace vorn_tools;
using namespace vornSDK;

// The direction is fixed at +z, and size goes into the row's scale.
TMapEventRecord Row(const std::string& file, uint32_t number, uint32_t recordId, const D3DXVECTOR3& position,
                    const D3DXVECTOR3& size) {
  TMapEventRecord row;
  row.fileName = file;
  row.number = number;
  row.recordId = recordId;
  row.position = position;
  row.direction = D3DXVECTOR3(0, 0, 1);
  row.scale = size;
  return row;
}

// A keep of 0 makes a map that forgets its boxes and drops when it is left; with 1 they are there
// again on the next visit.
FieldTableRow DungeonRow(const std::string& map, uint8_t keep) {
  FieldTableRow row;
  row.mapFile = map;
  row.areaName = "迷宮";
  row.music = "bgm02.ogg";
  row.floor = 1;
  row.keepState = keep;
  return row;
}

void FieldObjectTest::SetUp() {
  HeroTest::SetUp();
  if (HasFatalFailure()) return;
  // The items the boxes, drops and monsters' family drops of the tests make.
  std::vector<uint32_t> ids = {11, 12, 13, 109, 801, 802, 803, 804, 900, 901, 1001, 1002};
  // Two items for each of the six families: 1171 to 1176 and 1181 to 1186.
  for (uint32_t family = 1; family <= 6; ++family) ids.insert(ids.end(), {1170 + family, 1180 + family});
  for (uint32_t id : ids) {
    TItemRecord record;
    record.itemId = id;
    record.kind = TItem::KindPlain;
    record.name = "石";
    GetItemManager()->FileRecord(record);
  }
  MountModels(true);
  // The box textures go straight into the device's files, while the models come from the mounted
  // archive.
  device->files["treasure00.ptx"] = MakePtxPack({MakeSolidPtxImage("treasure00_b", 0, 4, 4, 0x00808080),
                                                 MakeSolidPtxImage("treasure00_c", 0, 4, 4, 0x00404040)});
  // These tables and caches live outside the fixture object, so they are emptied here as well as
  // in TearDown.
  ResetPopPointTable();
  ClearDroppedItemMeshes();
  ReleaseBattleEffectMesh();
  // The collision mesh is empty, and the same map serves in all three roles.
  smart_ptr<TMapCollision> world(
      new TMapCollision(smart_ptr<DX8::CCollisionMesh>(new DX8::CCollisionMesh), 2.5f, 2.5f));
  SetCurrentCollisions(world, world, world);

  TStatusManager* statuses = GetStatusManager();
  // One model is shared by all the monster kinds, but each gets its own data object below, so a
  // test can change one kind, such as the body radius of 7, without touching the others.
  smart_ptr<TMonsterModel> model(new TMonsterModel);
  model->mesh = DX8::CMesh8("mon01.tob", "", false);
  model->extensionFrameFile = "mon01.exm";
  model->radius = 0.5f;
  for (uint32_t id : {7u, 5000u, 5100u, 5101u, 5102u, 5103u, 5104u, 5105u}) {
    smart_ptr<TMonsterData> data(new TMonsterData);
    data->MonsterId = id;
    statuses->GetMonsterDataTable()[id] = data;
    statuses->FileMonsterModel(id, model);
  }
}

void FieldObjectTest::TearDown() {
  // The pointer is borrowed from the field manager, so it is cleared before the map is left and
  // the manager released.
  objects = nullptr;
  // The check is needed because a test may have left its map already or never entered one.
  if (GetFieldManager()->HasObjectManager()) GetFieldManager()->LeaveMap();
  ReleaseFieldManager();
  ResetPopPointTable();
  ClearDroppedItemMeshes();
  ReleaseBattleEffectMesh();
  vorn_test::UnmountArchive();
  HeroTest::TearDown();
}

void FieldObjectTest::Tables(const std::vector<FieldTableRow>& fields, const std::vector<PopPointTableRow>& popPoints,
                             const std::vector<TreasureTableRow>& treasures,
                             const std::vector<TreasureBoxTableRow>& boxes,
                             const std::vector<ExtraFieldTableRow>& extraFields) {
  if (GetFieldManager()->HasObjectManager()) GetFieldManager()->LeaveMap();
  objects = nullptr;
  // The counter gives each call its own archive name, tables0.cr, then tables1.cr, so a test that
  // calls Tables in a loop does not write over the archive still in use.
  ResourceFileSystems = vorn_test::OpenArchiveFileSystems(tableDir, vorn_test::WithEmptyBattleTables(
                                                          {{"Field.tbl", MakeFieldTable(fields)},
                                                           {"Treasure.tbl", MakeTreasureTable(treasures)},
                                                           {"TreasureBox.tbl", MakeTreasureBoxTable(boxes)},
                                                           {"ExtraField.tbl", MakeExtraFieldTable(extraFields)},
                                                           {"ExtraBoss.tbl", MakeExtraBossTable({})},
                                                           {"PopPoint.tbl", MakePopPointTable(popPoints)}}),
                                                          "tables" + std::to_string(archives++) + ".cr");
  ASSERT_TRUE(ResourceFileSystems);
  // The old manager was built from the previous tables. It is released only after the new file
  // systems are in place, so that the call at the end builds its successor from the new ones.
  ReleaseFieldManager();
  ResetPopPointTable();
  GetFieldManager();
}

TFieldObjectManager& FieldObjectTest::Enter(const std::string& map, const std::vector<TMapEventRecord>& placements) {
  // Kept as a member so that a test can pass the same placements to SetUpMap again when it comes
  // back to the map.
  rows = placements;
  objects = GetFieldManager()->CreateObjectManager(map);
  objects->SetUpMap(rows, scene, scene);
  return *objects;
}

void FieldObjectTest::MountModels(bool boxMotions) {
  // A box of one pose is a plain mesh: its animation holds no motion.
  vorn_test::ArchiveFiles files = {{"treasure00.tob", WriteMsh(MakePartMesh("treasure00", "", boxMotions ? 2 : 1))},
                                   {"shadow00_00.msh", WriteMsh(MakePartMesh("shadow00_00", "", 1))},
                                   {"dark0012.msh", WriteMsh(MakeQuadMsh("dark0012", "orb", ""))},
                                   {"item.msh", WriteMsh(MakePartMesh("item", "", 1))},
                                   {"mon01.tob", WriteMsh(MakePartMesh("mon01", "", 1))},
                                   {"mon01.exm", WriteExm(MakeClothFile(8, 1))}};
  // Three motions of 3 frames each, which is what the tests' counts of updates for opening and
  // vanishing rest on.
  if (boxMotions) files.push_back({"treasure00.ani", WriteAni(MakeMotionList({3, 3, 3}, 2))});
  ASSERT_TRUE(vorn_test::MountArchive(modelDir, files));
}

void FieldObjectTest::BoxWithoutMotions() { MountModels(false); }

// Items are looked up by serial, so each serial must be unique within a test, whereas an item id
// may repeat. All items made here name the same mesh file.
smart_ptr<TItem> FieldObjectTest::FiledItem(uint32_t itemId, uint32_t kind, uint32_t serial,
                                            const std::string& name) {
  smart_ptr<TItem> item(new TItem);
  item->itemId = itemId;
  item->kind = kind;
  item->serial = serial;
  item->name = name;
  item->meshName = "item.msh";
  GetItemManager()->FileItem(item);
  return item;
}

void FieldObjectTest::PressCheck() {
  Track(hero_test::CheckButton);
  // The press event is set directly, along with the tracked button, so the next update sees a new
  // press even if the button was down before.
  hero->GetButtonEvent().checkPress = 1;
}

// Lets go of the button only. A press that nothing took still reads 1 afterwards, which the reach
// test relies on.
void FieldObjectTest::ReleaseCheck() { Track(0); }

}  // namespace field_objects_test
