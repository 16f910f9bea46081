// One frame of 200 running hit effects on the recording device: half of them
// sweep a walled room of the map's hit world (a third each sliding, stopping
// on any contact and stopping on walls), a quarter carry a hit, the rest only
// count their frames. Effects that end are replaced from the pool, so 200 run
// every frame. Goal: at most 1 ms of CPU time a frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "Animation/TSceneKeyFactory.h"
#include "Common/vornMemoryStream.h"
#include "Common/vornRandom.h"
#include "Field/TBodyRegistry.h"
#include "Hit/THitManager.h"
#include "HitEffect/TCollisionEffectTable.h"
#include "HitEffect/THitEffect.h"
#include "Map/TMapCollision.h"
#include "collision/collision_fixtures.h"
#include "dx/dx8_3d/vornDrawPass.h"
#include "dx/dx8_3d/vornRenderMode.h"
#include "effect/vornEffectManager.h"
#include "formats/collision_effect_table_writer.h"
#include "formats/effect_key_rows_scene.h"
#include "formats/effect_mta_writer.h"
#include "support/bench_device.h"
#include "support/d3dx_matrices.h"
#include "support/empty_field_tables.h"
#include "support/memory_stream.h"

namespace {

using namespace vornSDK;
using namespace vorn_tools;
using VTL::smart_ptr;

constexpr int Running = 200;
constexpr uint16_t Frames = 400;
// 1 slide, 2 stop on contact, 3 stop on walls; 20 carries a hit; 21 plain.
constexpr uint32_t SweepIds[3] = {11, 12, 13};
constexpr uint32_t Carrier = 20, Plain = 21;

EffectTable Definition(uint32_t id, std::vector<MtaRow> rows) {
  EffectTable table{id, "bench" + std::to_string(id), Frames, {}};
  table.rows.push_back(MakeObjectNameRow({{0, "null"}}));
  for (MtaRow& row : rows) table.rows.push_back(std::move(row));
  return table;
}

smart_ptr<TMapCollision> Room() {
  smart_ptr<DX8::CCollisionMesh> mesh(new DX8::CCollisionMesh);
  std::vector<collision_test::Triangle> walls = collision_test::FloorQuad(-12, -12, 12, 12);
  collision_test::Append(walls, collision_test::WallFacingMinusX(10, -12, 12, -1, 6));
  collision_test::Append(walls, collision_test::WallFacingMinusZ(10, -12, 12, -1, 6));
  collision_test::Collect(*mesh, walls);
  smart_ptr<TMapCollision> world(new TMapCollision(mesh, 2.5f, 2.5f));
  world->Build();
  return world;
}

uint32_t IdOf(int slot) {
  if (slot < Running / 2) return SweepIds[slot % 3];
  return slot < Running * 3 / 4 ? Carrier : Plain;
}

void BM_HitEffectFrame(benchmark::State& bench) {
  platform::SetD3DCallLogging(false);
  if (!vorn_bench::StartRecordingDevice(bench, 640, 480)) return;
  DX8::InstallRenderModeService();
  DX8::InstallDrawPassService();
  vorn_test::InstallEmptyFieldTables();

  Common::CMemoryStream rows =
      vorn_test::MemoryStreamOf(WriteCollisionEffectTable({{11, 1, 0.2f, 0}, {12, 2, 0.2f, 0}, {13, 3, 0.3f, 0}}));
  ReadCollisionEffectTable(rows);
  THitRecord hitRow;
  hitRow.effectRecord = 1;
  hitRow.key = Carrier;
  hitRow.frameSelector = 10;  // under the carrying effect's frame
  GetHitManager()->FileRecord(hitRow);
  smart_ptr<TMapCollision> world = Room();
  SetCurrentCollisions(world, world, world);

  vornEffect::CEffectManager manager;
  manager.SetKeyFactory(new TSceneKeyFactory);
  std::vector<EffectTable> tables;
  for (const uint32_t id : SweepIds) tables.push_back(Definition(id, {MakeMoveRow()}));
  tables.push_back(Definition(Carrier, {MakeAddHitRow({0})}));
  tables.push_back(Definition(Plain, {}));
  const MtaImage image = WriteEffectMta(tables);
  Common::CMemoryStream file = vorn_test::MemoryStreamOf(image.bytes);
  manager.Load(file);

  smart_ptr<DX8::CFrame> root = DX8::CreateFrame("Root", vorn_test::Identity());
  std::vector<smart_ptr<THitEffect>> slots(Running);
  Common::CRandom& random = Common::GetRandom();
  auto spawn = [&](int slot) {
    const float x = static_cast<float>(random.Next() % 160) * 0.1f - 8.0f;
    const float z = static_cast<float>(random.Next() % 160) * 0.1f - 8.0f;
    const D3DXMATRIX at = vorn_test::Translation(x, 1.0f, z);
    smart_ptr<THitEffect> effect =
        THitEffect::Create(IdOf(slot), root.get(), nullptr, nullptr, nullptr, &at, 1.0f, nullptr);
    effect->SetHitInfo(5, 1, D3DXVECTOR3(x, 1.0f, z));
    manager.AddEffect(effect);
    // The sweeping ones head for the walls at up to 0.3 a frame.
    *vornEffect::CEffect::MoveVectorOf(*effect) =
        D3DXVECTOR3(0.05f + 0.025f * static_cast<float>(slot % 11), -0.01f, 0.3f - 0.02f * static_cast<float>(slot % 13));
    slots[slot] = effect;
  };
  for (int slot = 0; slot < Running; ++slot) spawn(slot);

  for (auto _ : bench) {
    manager.Update();
    for (int slot = 0; slot < Running; ++slot) {
      if (slots[slot]->IsFinished()) spawn(slot);
    }
    GetHitManager()->Clear();
  }
  manager.FinishAll();
  slots.clear();
  ReleaseCurrentCollisions();
  ReleaseHitManager();
  ClearCollisionEffectTable();
  vornEffect::ClearEffectPool();
}
BENCHMARK(BM_HitEffectFrame)->Iterations(400)->Unit(benchmark::kMicrosecond);

}  // namespace
