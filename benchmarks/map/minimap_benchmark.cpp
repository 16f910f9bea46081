// The minimap's rotating draw over a large dungeon: the cells outside the
// window must be passed over before any sprite work. Goal: 0.5 ms a frame.
#include <benchmark/benchmark.h>

#include "Char/TCharacter.h"
#include "Char/TCharacterModel.h"
#include "Event/TEventManager.h"
#include "Field/TFieldManager.h"
#include "Global/GameState.h"
#include "Global/SharedServices.h"
#include "Item/TItemManager.h"
#include "Map/TMapMarker.h"
#include "Status/TStatusManager.h"
#include "formats/ani_writer.h"
#include "formats/field_table_writer.h"
#include "formats/msh_writer.h"
#include "formats/pop_point_table_writer.h"
#include "formats/ptx_writer.h"
#include "sample_world/character_model_files.h"
#include "support/bench_device.h"
#include "support/d3dx_matrices.h"
#include "support/mounted_archive.h"

namespace {

using namespace vornSDK;
using namespace vornSDK::DX8;
using VTL::smart_ptr;

// Cells along one edge of the square map, so 128 * 128 = 16384 chips in all.
constexpr uint32_t Side = 128;

// Builds a character standing at (x, 0, z). Its body frame hangs in the scene with the visual
// frame as its child, and the character's model is given the same two frames; the shadow frame is
// not attached to the scene here.
smart_ptr<TCharacter> Figure(const smart_ptr<CFrame>& scene, float x, float z) {
  smart_ptr<CFrame> body = CreateFrame("body", vorn_test::Translation(x, 0, z));
  smart_ptr<CFrame> visual = CreateFrame("visual", vorn_test::Identity());
  body->AddChild(visual);
  scene->AddChild(body);
  smart_ptr<TCharacterModel> model(
      new TCharacterModel(body, visual, nullptr, CreateFrame("shadow", vorn_test::Identity()), nullptr, {}));
  return smart_ptr<TCharacter>(new TCharacter(body, model, 0.5f, smart_ptr<TAnimationList>(), {}));
}

// Builds a small archive and a populated dungeon field untimed, then measures only the marker's
// draw and the sprite flush. The figures, items and boxes all stand within about 20 units of the
// hero.
void RotatingMinimap(benchmark::State& state) {
  if (!vorn_bench::StartRecordingDevice(state, 640, 480)) return;
  SetSpriteScreenSize(640, 480, 640, 480);
  vorn_test::TempDir dir;
  using namespace vorn_tools;
  // The tables are written without rows, so the field's contents are the ones placed by hand
  // below.
  auto files = vorn_test::OpenArchiveFileSystems(
      dir, {{"pmini.ptx", MakePtxPack({MakeSolidPtxImage("p_a0_00", 0, 32, 32, 0x00A0A0A0)})},
            {"image00.ptx", MakePtxPack({MakeSolidPtxImage("point02", 1, 16, 16, 0xFFFFFFFF),
                                         MakeSolidPtxImage("point03", 1, 8, 8, 0xFFFF0000),
                                         MakeSolidPtxImage("point06", 1, 8, 8, 0xFFFFFF00),
                                         MakeSolidPtxImage("point07", 1, 8, 8, 0xFFFFFFFF)})},
            {"item.msh", WriteMsh(MakePartMesh("item", "", 1))},
            {"shadow00_00.msh", WriteMsh(MakePartMesh("shadow00_00", "", 1))},
            {"treasure00.tob", WriteMsh(MakePartMesh("treasure00", "", 2))},
            {"treasure00.ani", WriteAni(MakeMotionList({3, 3, 3}, 2))},
            {"Field.tbl", MakeFieldTable({})},
            {"Treasure.tbl", MakeTreasureTable({})},
            {"TreasureBox.tbl", MakeTreasureBoxTable({})},
            {"ExtraField.tbl", MakeExtraFieldTable({})},
            {"ExtraBoss.tbl", MakeExtraBossTable({})},
            {"PopPoint.tbl", MakePopPointTable({})}});
  if (!files) {
    state.SkipWithError("the archive did not open");
    return;
  }
  ResourceFileSystems = files;
  CD3D8::GetInstance().SetFileSystem(files);
  TFieldManager::Reset();
  InstallEmptyItemManager();  // hand-made items, no item tables
  FieldKind = DungeonFieldKind;
  {
    // The scope drops the local frames, characters and marker before the managers are released at
    // the end.
    smart_ptr<CFrame> scene = CreateFrame("Scene", vorn_test::Identity());
    const smart_ptr<TCharacter> hero = Figure(scene, 256, -256);  // the middle of the map
    GetEventManager()->SetHero(hero);

    TFieldObjectManager* objects = GetFieldManager()->CreateObjectManager("big.bmap");
    objects->SetUpMap(std::vector<TMapEventRecord>(), scene, scene);
    std::vector<smart_ptr<TCharacter>> enemies;
    // One record shared by all 30 enemies.
    smart_ptr<TMonsterData> kind(new TMonsterData);
    kind->ShownOnMap = 1;
    for (int i = 0; i < 30; ++i) {
      // Six to a row, 3 units apart: enemy 0 shares the hero's spot, and enemy 29 (column 5, row
      // 4) stands at x 271, z -268.
      smart_ptr<TCharacter> enemy = Figure(scene, 256.0f + static_cast<float>(i % 6) * 3, -256.0f - (i / 6) * 3);
      smart_ptr<TEnemyStatus> status(new TEnemyStatus);
      status->MonsterData = kind.get();
      // Status and character are filed under the same id, which is what ties the two together.
      GetStatusManager()->AddEnemyStatus(enemy->GetId(), status);
      objects->GetCharacters()[enemy->GetId()] = enemy;
      enemies.push_back(enemy);
    }
    for (uint32_t i = 0; i < 50; ++i) {
      smart_ptr<TItem> item(new TItem);
      // Five ids repeat over the 50 items, ten items to each, while the serials 100 to 149 stay
      // unique.
      item->itemId = 900 + i % 5;
      item->serial = 100 + i;
      item->kind = 2;
      item->meshName = "item.msh";
      // Filed before the drop, because DropItem is handed only the serial.
      GetItemManager()->FileItem(item);
      // Ten to a row with integer division picking the row: item 49 lands at x 263.5, z -258.
      objects->DropItem(item->serial, {250.0f + static_cast<float>(i % 10) * 1.5f, 0, -250.0f - (i / 10) * 2.0f},
                        {0, 1, 0});
    }
    for (int i = 0; i < 10; ++i) {
      // A line of boxes running from x 260 down to 242.
      objects->PlaceItemBox(800, false, {260.0f - static_cast<float>(i) * 2, 0, -262.0f}, {0, 0, 1});
    }

    TDungeonMapMarker marker(Side, Side);
    const CSprite chip("pmini.ptx/p_a0_00", SpriteModeAlpha, 0);
    // The same chip for each cell, so the whole grid is filled.
    for (uint32_t i = 0; i < Side * Side; ++i) marker.AddChip(chip);
    TVisitedCells seen(Side * Side, 1);
    // The marker is given the address, so seen has to live through the draw loop.
    marker.SetVisitedCells(&seen);
    for (auto _ : state) {
      marker.DrawRotating(140, 110, 200, 200, 0.35f, 128, false);
      // Flushed within the iteration, so the cost of submitting the sprites counts towards the
      // frame.
      FlushSprites();
    }
    // The map is left while the scene and the characters are still alive; only then are the local
    // enemy references dropped.
    GetFieldManager()->LeaveMap();
    enemies.clear();
  }
  ReleaseFieldManager();
  ReleaseEventManager();
  ReleaseStatusManager();
  ReleaseItemManager();
}

}  // namespace

BENCHMARK(RotatingMinimap)->Unit(benchmark::kMillisecond);
